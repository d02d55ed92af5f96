// The extension module tbx._tbx: the sessions of python_session.h as Python objects, their
// records as lists, dictionaries and numpy arrays, and their failures raised as the exceptions
// of tbx.errors. The GIL is released while a session works on its files.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "python/python_session.h"

namespace py = pybind11;
using namespace py::literals;

namespace tbx {
namespace {

// The exception of tbx.errors that a failure raises.
py::object ExceptionOf(const SessionFailure& failure) {
  // Builds the exception object without raising it, so it can also be stored as a value. The
  // caller must hold the GIL, since this imports a module and calls into Python.
  return py::module_::import("tbx.errors")
      .attr("session_error")(failure.code, failure.english, failure.french, failure.uiEnglish,
                              failure.writing);
}

// A buffer given to numpy as it is, freed with the array.
template <typename T>
py::array_t<T> Adopted(std::unique_ptr<T[]> data, std::vector<py::ssize_t> shape) {
  // Ownership passes from the unique_ptr to the capsule, which numpy keeps as the array's base and
  // which runs delete[] when the last view is gone. Without a base, py::array_t would copy the
  // values instead of using the buffer.
  T* values = data.release();
  py::capsule owner(values, [](void* p) { delete[] static_cast<T*>(p); });
  return py::array_t<T>(std::move(shape), values, owner);
}

py::list DimensionList(const std::vector<MarkedDimension>& dimensions) {
  py::list list;
  for (const MarkedDimension& d : dimensions) {
    py::list items;
    for (const ItemInfo& item : d.items) items.append(py::make_tuple(item.number, item.label));
    list.append(py::dict("code"_a = d.code, "column"_a = d.column, "title"_a = d.title,
                         "items"_a = items));
  }
  return list;
}

py::list AreaList(const std::vector<AreaInfo>& areas) {
  py::list list;
  for (const AreaInfo& area : areas) list.append(py::make_tuple(area.code, area.name));
  return list;
}

py::list DatabaseList(const std::vector<DatabaseInfo>& databases) {
  py::list list;
  for (const DatabaseInfo& db : databases) {
    py::list tables;
    for (const TableInfo& t : db.tables) tables.append(py::make_tuple(t.number, t.code, t.title));
    // A database that could not be read keeps its place in the list, with the exception object
    // under "error"; one that was read has None there. One bad database therefore does not hide
    // the others.
    list.append(py::dict("code"_a = db.code, "title"_a = db.title, "tables"_a = tables,
                         "error"_a = db.failure ? ExceptionOf(*db.failure) : py::none()));
  }
  return list;
}

// Taken by value so that the large value buffer can be moved into numpy and not copied. The array
// has one row per area: with 3 areas of 4 cells the shape is (3, 4), and row 1, column 2 is
// element 1 * 4 + 2 = 6 of the buffer.
py::dict CellsDict(SelectionCells cells) {
  const std::vector<py::ssize_t> shape{cells.areas, cells.cellsPerArea};
  // No owner is passed here, so numpy copies the numbers; the vector they come from dies when this
  // function returns.
  py::array_t<int32_t> numbers(static_cast<py::ssize_t>(cells.cells.size()), cells.cells.data());
  return py::dict("values"_a = Adopted(std::move(cells.values), shape),
                  "areas"_a = AreaList(cells.rows), "labels"_a = cells.labels,
                  "cells"_a = numbers, "dimensions"_a = DimensionList(cells.dimensions),
                  "note"_a = cells.note);
}

// The session's work with the GIL released, its result converted once it is held again.
template <typename Work, typename Convert>
auto Released(Work work, Convert convert) {
  // The inner lambda limits how long the GIL is given up: it is taken back when the lambda
  // returns, before convert builds Python objects, and also when work throws, before the exception
  // is translated. So work must not touch Python objects, and its result must be plain C++ data.
  auto result = [&] {
    py::gil_scoped_release released;
    return work();
  }();
  return convert(std::move(result));
}

void DeclareErrorCodes(py::module_& m) {
  py::enum_<ErrorCode>(m, "ErrorCode", "What a session's failure is about.")
      .value("NO_DATA_ON_PATH", ErrorCode::kNoDataOnPath)
      .value("DATABASE_NOT_FOUND", ErrorCode::kDatabaseNotFound)
      .value("TABLE_NOT_FOUND", ErrorCode::kTableNotFound)
      .value("ITEM_NOT_FOUND", ErrorCode::kItemNotFound)
      .value("AREA_NOT_FOUND", ErrorCode::kAreaNotFound)
      .value("CODE_LINE_TOO_LONG", ErrorCode::kCodeLineTooLong)
      .value("DAMAGED_DATABASE", ErrorCode::kDamagedDatabase)
      .value("NOTHING_SELECTED", ErrorCode::kNothingSelected)
      .value("SELECTION_TOO_LARGE", ErrorCode::kSelectionTooLarge)
      .value("OUT_OF_LABEL_SPACE", ErrorCode::kOutOfLabelSpace)
      .value("CANNOT_OPEN_FILE", ErrorCode::kCannotOpenFile)
      .value("UNREADABLE_FILE", ErrorCode::kUnreadableFile)
      .value("WRITE_ERROR", ErrorCode::kWriteError)
      .value("BAD_EXPRESSION", ErrorCode::kBadExpression)
      .value("OUTPUT_LOCKED", ErrorCode::kOutputLocked)
      .value("PRINTER_REFUSED", ErrorCode::kPrinterRefused)
      .value("OUTPUT_FILE_REFUSED", ErrorCode::kOutputFileRefused)
      .value("CANCELLED", ErrorCode::kCancelled)
      .value("INTERRUPTED", ErrorCode::kInterrupted)
      .value("SHORT_DATA_FILE", ErrorCode::kShortDataFile);
}

}  // namespace
}  // namespace tbx

PYBIND11_MODULE(_tbx, m) {
  using namespace tbx;
  m.doc() = "The session layer of TBX; use the tbx package, which wraps it.";
  // The enum has to be registered before a failure can be raised, because ExceptionOf hands its
  // code to Python as an ErrorCode.
  DeclareErrorCodes(m);
  // Only SessionFailure is caught. Another exception leaves the rethrow and goes on to pybind11's
  // other translators, which turn std::invalid_argument, for one, into ValueError.
  py::register_exception_translator([](std::exception_ptr thrown) {
    try {
      if (thrown) std::rethrow_exception(thrown);
    } catch (const SessionFailure& failure) {
      const py::object error = ExceptionOf(failure);
      // The type is taken from the finished object and the object itself is set as the value, so
      // Python raises the very exception that session_error built. PyErr_SetObject takes its own
      // references, so the local handle may go.
      PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
    }
  });
  m.def("format_names", &OutputFormatNames, "The formats write takes, by name.");
  m.def("format_extension", &OutputFormatExtension,
        "The extension a file of the format is named with.");
  // Methods that return an int or nothing use call_guard: pybind11 converts the arguments before
  // the guard and the result after it, so only the C++ call runs without the GIL. Methods whose
  // results become lists, tuples or dictionaries go through Released, which converts them after
  // the GIL is back.
  py::class_<PythonSession>(m, "Session", "A session on a data path, with records of its own.")
      .def(py::init<const std::string&, bool>(), "data_path"_a, "english"_a,
           py::call_guard<py::gil_scoped_release>())
      .def("databases", [](PythonSession& s) {
        return Released([&] { return s.Databases(); }, DatabaseList);
      })
      .def("find_database", &PythonSession::FindDatabase, "name"_a,
           py::call_guard<py::gil_scoped_release>())
      .def("choose_table", &PythonSession::ChooseTable, "database"_a, "table"_a,
           py::call_guard<py::gil_scoped_release>())
      .def("mark", &PythonSession::Mark, "characteristics"_a, "areas"_a,
           py::call_guard<py::gil_scoped_release>())
      .def("counts",
           [](PythonSession& s) {
             return Released([&] { return s.Counts(); }, [](SelectionCounts counts) {
               return py::make_tuple(counts.areas, counts.cellsPerArea);
             });
           })
      .def("contents",
           [](PythonSession& s) {
             return Released([&] { return s.Contents(); }, [](SelectionContents contents) {
               return py::make_tuple(DimensionList(contents.dimensions), AreaList(contents.areas));
             });
           })
      .def("read_cells",
           [](PythonSession& s, bool nameOrder) {
             return Released([&] { return s.ReadCells(nameOrder); }, CellsDict);
           },
           "name_order"_a)
      .def("write",
           [](PythonSession& s, const std::string& path, const std::string& format,
              bool provenance, bool utf8Text, bool nameOrder) {
             // The strings captured by reference are C++ copies pybind11 made from the arguments,
             // so they can be read without the GIL. The request is filled by position: its three
             // flags must keep the order of WriteRequest, as the compiler would not notice two
             // bools swapped.
             return Released(
                 [&] { return s.Write({path, format, provenance, utf8Text, nameOrder}); },
                 [](WriteDone done) {
                   return py::dict("file"_a = done.fileName, "areas"_a = done.areas,
                                   "note"_a = done.note);
                 });
           },
           "path"_a, "format"_a, "provenance"_a, "utf8"_a, "name_order"_a);
}
