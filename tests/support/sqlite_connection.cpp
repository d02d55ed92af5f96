/*
 * Gives tests two ways into an SQLite database and two ways to compare what one holds. A
 * SqliteConnection works inside this process, while a SqliteShell starts the sqlite3 program and
 * talks to it over a pair of pipes. Each batch sent to the shell ends with a marker line, so that
 * Run knows when the answer is complete. DatabaseState and IntegrityCheck open a connection of
 * their own for the length of the call.
 */
#include "support/sqlite_connection.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace tbx {

// Naming the "unix" layer keeps the connection off whatever default a test has registered. A file
// that does not exist is created.
SqliteConnection::SqliteConnection(const std::string& path) {
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix"),
            SQLITE_OK)
      << path;
}

SqliteConnection::~SqliteConnection() {
  sqlite3_close(db);
}

int SqliteConnection::Exec(const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// A statement that does not prepare leaves query null: the loop is skipped, rc keeps SQLITE_DONE
// so the failure is reported once, and finalizing null does nothing.
Rows SqliteConnection::Query(const std::string& sql) {
  Rows rows;
  sqlite3_stmt* query = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr), SQLITE_OK)
      << sql << ": " << sqlite3_errmsg(db);
  int rc = SQLITE_DONE;
  while (query && (rc = sqlite3_step(query)) == SQLITE_ROW) {
    std::vector<std::string>& row = rows.emplace_back();
    for (int c = 0; c < sqlite3_column_count(query); ++c) {
      const unsigned char* text = sqlite3_column_text(query, c);
      row.push_back(text ? reinterpret_cast<const char*>(text) : "NULL");
    }
  }
  EXPECT_EQ(rc, SQLITE_DONE) << sql << ": " << sqlite3_errmsg(db);
  sqlite3_finalize(query);
  return rows;
}

namespace {

// The newline belongs to the marker: it ends the .print line that is sent and is part of the line
// that comes back.
constexpr std::string_view kDone = "@done\n";

}  // namespace

// Close-on-exec drops the child's spare pipe ends when sqlite3 starts, while the dup2 copies on 0,
// 1 and 2 stay open. If the child kept a write end of its own input, closing toShell would never
// show it the end of that input and the destructor would wait for ever.
SqliteShell::SqliteShell(const std::string& path) {
  int in[2], out[2];
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "no pipe for the sqlite3 shell";
    return;
  }
  pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    ::execlp("sqlite3", "sqlite3", "-batch", path.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  toShell = in[1];
  fromShell = out[0];
  EXPECT_GT(pid, 0) << "cannot start the sqlite3 shell";
}

// The shell ends at the end of its input (its status tells whether a statement failed, which
// Run has said already).
SqliteShell::~SqliteShell() {
  ::close(toShell);
  ::close(fromShell);
  if (pid > 0) ::waitpid(pid, nullptr, 0);
}

// The statements must be complete, final semicolon included, since the shell takes .print as a
// command only between statements.
std::string SqliteShell::Run(const std::string& sql) {
  const std::string batch = sql + "\n.print " + std::string(kDone);
  // A pipe may take or give fewer bytes than asked for, so both loops go on until the batch is
  // through and the marker has arrived.
  for (size_t done = 0; done < batch.size();) {
    const ssize_t n = ::write(toShell, batch.data() + done, batch.size() - done);
    if (n <= 0) {
      ADD_FAILURE() << "the sqlite3 shell has gone";
      return "";
    }
    done += static_cast<size_t>(n);
  }
  std::string said;
  char buffer[4096];
  while (!said.ends_with(kDone)) {
    const ssize_t n = ::read(fromShell, buffer, sizeof buffer);
    if (n <= 0) {
      ADD_FAILURE() << "the sqlite3 shell has gone: " << said;
      return said;
    }
    said.append(buffer, n);
  }
  return said.substr(0, said.size() - kDone.size());
}

// A table t(a,b) with one row gives "table t: CREATE TABLE t(a,b)" and then "1|NULL|". The file's
// existence is checked first because opening a connection would create it.
std::string DatabaseState(const std::string& path) {
  if (!std::filesystem::exists(path)) return "";
  SqliteConnection c(path);
  std::string state;
  for (const std::vector<std::string>& entry :
       c.Query("SELECT type, name, sql FROM sqlite_master ORDER BY name")) {
    state += entry[0] + " " + entry[1] + ": " + entry[2] + "\n";
    if (entry[0] != "table") continue;
    for (const std::vector<std::string>& row :
         c.Query("SELECT * FROM \"" + entry[1] + "\"")) {
      for (const std::string& value : row) state += value + "|";
      state += "\n";
    }
  }
  return state;
}

// Anything but a single value, such as a list of several problems, becomes "no answer", which
// still differs from "ok".
std::string IntegrityCheck(const std::string& path) {
  SqliteConnection c(path);
  const Rows answer = c.Query("PRAGMA integrity_check");
  return answer.size() == 1 && answer[0].size() == 1 ? answer[0][0] : "no answer";
}

}  // namespace tbx
