// Connections to an SQLite database: this process's own, through SQLite's own file layer
// however a test has set the default one, and another program's, the sqlite3 shell kept
// running; the state of a database to compare.
#pragma once
#include <sqlite3.h>
#include <sys/types.h>

#include <string>

#include "support/independent_reader.h"

namespace tbx {

class SqliteConnection {
 public:
  explicit SqliteConnection(const std::string& path);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;
  // SQLite's result code of the statements.
  int Exec(const std::string& sql);
  // The rows of a query, each value as text ("NULL" for none); a failure fails the test.
  Rows Query(const std::string& sql);
  sqlite3* db = nullptr;
};

// The sqlite3 shell kept running on a database, as another program that holds its own
// connection (and its locks: those of this process's connections go with any descriptor of the
// file it closes), given statements one batch at a time.
class SqliteShell {
 public:
  explicit SqliteShell(const std::string& path);
  ~SqliteShell();  // the shell ended, its connection closed
  SqliteShell(const SqliteShell&) = delete;
  SqliteShell& operator=(const SqliteShell&) = delete;
  // What the shell printed for the statements, its errors included.
  std::string Run(const std::string& sql);

 private:
  pid_t pid = -1;
  int toShell = -1;
  int fromShell = -1;
};

// What a database holds, as text: each schema entry, then each table's rows in the order it
// keeps them (its rowid's, or its key's in a table without one);
// "" for a file that does not exist.
std::string DatabaseState(const std::string& path);

// PRAGMA integrity_check's answer, "ok" for a sound database.
std::string IntegrityCheck(const std::string& path);

}  // namespace tbx
