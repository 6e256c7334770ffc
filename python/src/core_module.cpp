// veldran._core: the library's C interface over numpy arrays. The package
// (veldran/__init__.py) gives it its keywords, its documentation and pandas;
// this file checks the arrays, broadcasts them, and runs the library's calls
// over every element with the interpreter's lock released, split across
// threads. Every figure and every digit is the library's own.
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#include <numpy/arrayobject.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "veldran/veldran.h"

namespace {

// An owned reference, released when it goes out of scope.
class Owned {
public:
    explicit Owned(PyObject* object = nullptr) : object_(object) {}
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { Py_XDECREF(object_); }
    PyObject* get() const { return object_; }
    PyArrayObject* array() const { return reinterpret_cast<PyArrayObject*>(object_); }
    PyObject* release()
    {
        PyObject* object = object_;
        object_ = nullptr;
        return object;
    }
    void reset(PyObject* object)
    {
        Py_XDECREF(object_);
        object_ = object;
    }
    explicit operator bool() const { return object_ != nullptr; }

private:
    PyObject* object_;
};

constexpr int input_count = 3;
constexpr std::array<const char*, input_count> input_names = {"temperature_f", "pressure_psia", "gravity"};

// ---------------------------------------------------------------------------
// Inputs: any real numbers numpy can hold, as aligned arrays of doubles.

bool is_real_kind(char kind)
{
    return kind == 'i' || kind == 'u' || kind == 'f';
}

// The input as an array of doubles, or null with TypeError set. Booleans,
// strings, complex numbers, dates and Python objects are not measurements;
// integers and every float width are, and are first converted to double as
// the library takes them.
PyArrayObject* input_array(PyObject* object, const char* name)
{
    Owned any(PyArray_FromAny(object, nullptr, 0, 0, 0, nullptr));
    if (!any) {
        return nullptr;
    }
    PyArray_Descr* given = PyArray_DESCR(any.array());
    if (!is_real_kind(given->kind)) {
        Owned type_text(PyObject_Str(reinterpret_cast<PyObject*>(given)));
        PyErr_Format(PyExc_TypeError, "%s must be real numbers, not values of dtype %U", name,
                     type_text ? type_text.get() : Py_None);
        return nullptr;
    }
    return reinterpret_cast<PyArrayObject*>(
        PyArray_FromArray(any.array(), PyArray_DescrFromType(NPY_DOUBLE), NPY_ARRAY_ALIGNED | NPY_ARRAY_FORCECAST));
}

// ---------------------------------------------------------------------------
// Broadcasting, by numpy's rule: shapes aligned at their last axis, and each
// axis equal or 1 (or absent). Elements are visited in C order of the result.

struct Broadcast {
    int ndim = 0;
    npy_intp size = 1;
    std::array<npy_intp, NPY_MAXDIMS> shape{};
    // Byte strides of each input over the result's axes; 0 where it repeats.
    std::array<std::array<npy_intp, NPY_MAXDIMS>, input_count> strides{};
    std::array<const char*, input_count> data{};
};

std::string shape_text(PyArrayObject* array)
{
    std::string text = "(";
    const int ndim = PyArray_NDIM(array);
    for (int axis = 0; axis < ndim; ++axis) {
        text += std::to_string(PyArray_DIM(array, axis));
        text += ndim == 1 ? "," : (axis + 1 < ndim ? ", " : "");
    }
    return text + ")";
}

void raise_shape_mismatch(const std::array<PyArrayObject*, input_count>& arrays)
{
    const std::string message = std::string(input_names[0]) + ", " + input_names[1] + " and " + input_names[2] +
                                " have shapes " + shape_text(arrays[0]) + ", " + shape_text(arrays[1]) + " and " +
                                shape_text(arrays[2]) + ", which do not broadcast together";
    PyErr_SetString(PyExc_ValueError, message.c_str());
}

bool broadcast(const std::array<PyArrayObject*, input_count>& arrays, Broadcast& out)
{
    out.ndim = 0;
    for (PyArrayObject* array : arrays) {
        out.ndim = std::max(out.ndim, PyArray_NDIM(array));
    }
    for (int axis = 0; axis < out.ndim; ++axis) {
        out.shape[axis] = 1;
    }
    for (int i = 0; i < input_count; ++i) {
        PyArrayObject* array = arrays[i];
        const int offset = out.ndim - PyArray_NDIM(array);
        out.data[i] = static_cast<const char*>(PyArray_DATA(array));
        for (int axis = 0; axis < out.ndim; ++axis) {
            out.strides[i][axis] = 0;
            if (axis < offset) {
                continue;
            }
            const npy_intp extent = PyArray_DIM(array, axis - offset);
            if (extent != 1) {
                if (out.shape[axis] != 1 && out.shape[axis] != extent) {
                    raise_shape_mismatch(arrays);
                    return false;
                }
                out.shape[axis] = extent;
                out.strides[i][axis] = PyArray_STRIDE(array, axis - offset);
            }
        }
    }
    out.size = 1;
    for (int axis = 0; axis < out.ndim; ++axis) {
        out.size *= out.shape[axis];
    }
    return true;
}

// Calls take(index, t, p, g) for each result index in [begin, end), in order.
template <typename Take>
void for_each_element(const Broadcast& b, npy_intp begin, npy_intp end, Take take)
{
    if (begin >= end) {
        return;
    }
    std::array<npy_intp, NPY_MAXDIMS> position{};
    npy_intp rest = begin;
    for (int axis = b.ndim - 1; axis >= 0; --axis) {
        position[axis] = rest % b.shape[axis];
        rest /= b.shape[axis];
    }
    std::array<const char*, input_count> at{};
    for (int i = 0; i < input_count; ++i) {
        at[i] = b.data[i];
        for (int axis = 0; axis < b.ndim; ++axis) {
            at[i] += position[axis] * b.strides[i][axis];
        }
    }
    const int last = b.ndim - 1;
    for (npy_intp index = begin; index < end; ++index) {
        double values[input_count];
        for (int i = 0; i < input_count; ++i) {
            std::memcpy(&values[i], at[i], sizeof(double));
        }
        take(index, values[0], values[1], values[2]);
        // Step to the next index: the last axis, carrying into the ones before.
        for (int axis = last; axis >= 0; --axis) {
            for (int i = 0; i < input_count; ++i) {
                at[i] += b.strides[i][axis];
            }
            if (++position[axis] < b.shape[axis]) {
                break;
            }
            for (int i = 0; i < input_count; ++i) {
                at[i] -= b.strides[i][axis] * b.shape[axis];
            }
            position[axis] = 0;
        }
    }
}

// ---------------------------------------------------------------------------
// Threads: [0, size) split in contiguous ranges, one a thread. A range too
// small to pay for a thread is not split off; a thread that cannot be
// started leaves its range to the calling thread.

constexpr npy_intp least_elements_per_thread = 2048;

npy_intp part_count(npy_intp size, int threads)
{
    return std::min<npy_intp>(threads, std::max<npy_intp>(1, size / least_elements_per_thread));
}

// Calls work(part, begin, end) for each of parts ranges, at once.
template <typename Work>
void run_split(npy_intp size, npy_intp parts, Work work)
{
    std::vector<std::thread> started;
    started.reserve(static_cast<std::size_t>(parts));
    std::vector<npy_intp> left;
    left.reserve(static_cast<std::size_t>(parts));
    for (npy_intp part = 1; part < parts; ++part) {
        try {
            started.emplace_back([=, &work] { work(part, size * part / parts, size * (part + 1) / parts); });
        } catch (const std::system_error&) {
            left.push_back(part);
        }
    }
    work(0, 0, size / parts);
    for (const npy_intp part : left) {
        work(part, size * part / parts, size * (part + 1) / parts);
    }
    for (std::thread& thread : started) {
        thread.join();
    }
}

// Runs work with the interpreter's lock released. Nothing but memory can run
// out in there; that is raised as MemoryError once the lock is back.
template <typename Work>
bool without_interpreter(Work work)
{
    bool out_of_memory = false;
    PyThreadState* state = PyEval_SaveThread();
    try {
        work();
    } catch (const std::bad_alloc&) {
        out_of_memory = true;
    }
    PyEval_RestoreThread(state);
    if (out_of_memory) {
        PyErr_NoMemory();
    }
    return !out_of_memory;
}

// ---------------------------------------------------------------------------
// Argument handling shared by the entry points.

struct Inputs {
    std::array<Owned, input_count> owned;
    std::array<PyArrayObject*, input_count> arrays{};
    Broadcast shape;
};

bool take_inputs(PyObject* t, PyObject* p, PyObject* g, Inputs& inputs)
{
    const std::array<PyObject*, input_count> given = {t, p, g};
    for (int i = 0; i < input_count; ++i) {
        inputs.owned[i].reset(reinterpret_cast<PyObject*>(input_array(given[i], input_names[i])));
        if (!inputs.owned[i]) {
            return false;
        }
        inputs.arrays[i] = inputs.owned[i].array();
    }
    return broadcast(inputs.arrays, inputs.shape);
}

bool take_threads(PyObject* object, int& threads)
{
    const long value = PyLong_AsLong(object);
    if (value == -1 && PyErr_Occurred()) {
        return false;
    }
    if (value < 1) {
        PyErr_Format(PyExc_ValueError, "threads must be 1 or more, not %ld", value);
        return false;
    }
    threads = static_cast<int>(std::min<long>(value, 1024));
    return true;
}

// The arguments the loops take: (temperature, pressure, gravity,
// reference_dak, threads), the inputs checked and broadcast, and for compute
// (temperature_unit, pressure_unit, atmosphere) after them.
struct Call {
    Inputs inputs;
    int reference_dak = 0;
    int threads = 1;
    int temperature_unit = VELDRAN_DEG_F;
    int pressure_unit = VELDRAN_PSIA;
    double atmosphere = 0;
};

bool take_call(PyObject* args, const char* format, Call& call)
{
    PyObject* t = nullptr;
    PyObject* p = nullptr;
    PyObject* g = nullptr;
    PyObject* threads_object = nullptr;
    return PyArg_ParseTuple(args, format, &t, &p, &g, &call.reference_dak, &threads_object, &call.temperature_unit,
                            &call.pressure_unit, &call.atmosphere) &&
           take_threads(threads_object, call.threads) && take_inputs(t, p, g, call.inputs);
}

bool has_figures(veldran_status status)
{
    return status == VELDRAN_OK || status == VELDRAN_NO_RULE;
}

// Z by DAK at the case's own Tr and Pr, and the fit's difference from it in
// percent, as table mode works it out; NaN where either has no value.
void dak_figures(const veldran_figures& figures, double& z_reference, double& difference)
{
    z_reference = std::numeric_limits<double>::quiet_NaN();
    difference = z_reference;
    if (veldran_z_dak(figures.reduced_temperature, figures.reduced_pressure, &z_reference) != VELDRAN_OK) {
        return;
    }
    if (!std::isnan(figures.z_factor)) {
        difference = (figures.z_factor - z_reference) / z_reference * 100.0;
    }
}

// ---------------------------------------------------------------------------
// compute: arrays of figures.

constexpr int figure_count = 5;
constexpr int dak_count = 2;

PyObject* new_double_array(const Broadcast& b)
{
    return PyArray_SimpleNew(b.ndim, b.shape.data(), NPY_DOUBLE);
}

PyObject* compute(PyObject* /*module*/, PyObject* args)
{
    Call call;
    if (!take_call(args, "OOOpOiid:compute", call)) {
        return nullptr;
    }
    const Broadcast& b = call.inputs.shape;
    const int reference_dak = call.reference_dak;
    const int threads = call.threads;
    const int double_count = figure_count + (reference_dak ? dak_count : 0);
    std::array<Owned, figure_count + dak_count> doubles;
    std::array<double*, figure_count + dak_count> out{};
    for (int i = 0; i < double_count; ++i) {
        doubles[i].reset(new_double_array(b));
        if (!doubles[i]) {
            return nullptr;
        }
        out[i] = static_cast<double*>(PyArray_DATA(doubles[i].array()));
    }
    Owned has_rule(PyArray_SimpleNew(b.ndim, b.shape.data(), NPY_BOOL));
    if (!has_rule) {
        return nullptr;
    }
    auto* rule = static_cast<npy_bool*>(PyArray_DATA(has_rule.array()));

    auto work = [&](npy_intp /*part*/, npy_intp begin, npy_intp end) {
        for_each_element(b, begin, end, [&](npy_intp i, double t, double p, double sg) {
            veldran_figures figures;
            const veldran_status status = veldran_compute_in_units(
                t, static_cast<veldran_temperature_unit>(call.temperature_unit), p,
                static_cast<veldran_pressure_unit>(call.pressure_unit), call.atmosphere, sg, &figures);
            out[0][i] = figures.reduced_pressure;
            out[1][i] = figures.reduced_temperature;
            out[2][i] = figures.z_factor;
            out[3][i] = figures.supercompressibility;
            out[4][i] = figures.p_over_z;
            rule[i] = status == VELDRAN_OK;
            if (reference_dak) {
                double z_reference = std::numeric_limits<double>::quiet_NaN();
                double difference = z_reference;
                if (has_figures(status)) {
                    dak_figures(figures, z_reference, difference);
                }
                out[5][i] = z_reference;
                out[6][i] = difference;
            }
        });
    };
    if (!without_interpreter([&] { run_split(b.size, part_count(b.size, threads), work); })) {
        return nullptr;
    }

    Owned result(PyTuple_New(double_count + 1));
    if (!result) {
        return nullptr;
    }
    // A result of no dimensions is a scalar, as a ufunc gives for scalars.
    for (int i = 0; i < double_count; ++i) {
        PyTuple_SET_ITEM(result.get(), i, PyArray_Return(reinterpret_cast<PyArrayObject*>(doubles[i].release())));
    }
    PyTuple_SET_ITEM(result.get(), double_count, PyArray_Return(reinterpret_cast<PyArrayObject*>(has_rule.release())));
    return result.release();
}

// ---------------------------------------------------------------------------
// table_figures: the table's figures as text, column by column. The texts
// are formatted in the threads into one buffer each; only the making of the
// Python strings, which needs the interpreter, is left to the end.

enum TextColumn : std::uint8_t {
    column_reduced_pressure,
    column_reduced_temperature,
    column_z_factor,
    column_supercompressibility,
    column_p_over_z,
    column_z_dak,
    column_difference,
    text_column_count
};

constexpr std::array<int, text_column_count> column_decimals = {
    VELDRAN_FIGURE_DECIMALS,   VELDRAN_FIGURE_DECIMALS, VELDRAN_FIGURE_DECIMALS, VELDRAN_FIGURE_DECIMALS,
    VELDRAN_P_OVER_Z_DECIMALS, VELDRAN_FIGURE_DECIMALS, VELDRAN_PERCENT_DECIMALS};

// A row's note: which of the notes table mode writes apply.
struct NoteKey {
    bool below_absolute_zero;  // the temperature below -459.67 deg F
    bool pressure_below_zero;  // the pressure below 0 psia
    bool no_rule;
    veldran_status dak;  // VELDRAN_OK when DAK covers the case or is not asked for
};

// Table mode's notes on the inputs as given, in its words.
constexpr const char* below_absolute_zero_note = "below absolute zero";
constexpr const char* pressure_below_zero_note = "pressure below zero";

// One thread's share of the rows: every text of every row in order, and
// each text's length.
struct TextPart {
    std::vector<char> bytes;
    std::vector<std::uint16_t> lengths;
    std::vector<std::uint8_t> notes;  // index into the distinct notes
    npy_intp first_bad_row = -1;
    veldran_status bad_status = VELDRAN_OK;
};

// Four DAK cases (covered, Tr outside, Pr outside, both), with and without
// the no-rule note, and with and without each of the two input notes.
constexpr int note_kinds = 32;

int dak_note_kind(veldran_status dak)
{
    switch (dak) {
    case VELDRAN_DAK_TR_OUTSIDE:
        return 1;
    case VELDRAN_DAK_PR_OUTSIDE:
        return 2;
    case VELDRAN_DAK_TR_AND_PR_OUTSIDE:
        return 3;
    default:
        return 0;
    }
}

std::uint8_t note_key_index(const NoteKey& key)
{
    return static_cast<std::uint8_t>((key.below_absolute_zero ? 16 : 0) + (key.pressure_below_zero ? 8 : 0) +
                                     (key.no_rule ? 4 : 0) + dak_note_kind(key.dak));
}
void add_text(TextPart& part, double value, int decimals)
{
    std::uint16_t length = 0;
    if (!std::isnan(value)) {
        char text[VELDRAN_FIGURE_TEXT_CAPACITY];
        size_t written = 0;
        veldran_figure_text(value, decimals, text, sizeof text, &written);
        part.bytes.insert(part.bytes.end(), text, text + written);
        length = static_cast<std::uint16_t>(written);
    }
    part.lengths.push_back(length);
}

void format_row(TextPart& part, npy_intp row, double tf, double pp, double sg, bool reference_dak)
{
    veldran_figures figures;
    const veldran_status status = veldran_compute(tf, pp, sg, &figures);
    if (!has_figures(status) && part.first_bad_row < 0) {
        part.first_bad_row = row;
        part.bad_status = status;
    }
    const std::array<double, figure_count> values = {figures.reduced_pressure, figures.reduced_temperature,
                                                     figures.z_factor, figures.supercompressibility, figures.p_over_z};
    for (int column = 0; column < figure_count; ++column) {
        add_text(part, values[column], column_decimals[column]);
    }
    NoteKey note{tf < -459.67, pp < 0.0, status == VELDRAN_NO_RULE, VELDRAN_OK};
    if (reference_dak) {
        double z_reference = std::numeric_limits<double>::quiet_NaN();
        double difference = z_reference;
        if (has_figures(status)) {
            note.dak = veldran_z_dak(figures.reduced_temperature, figures.reduced_pressure, &z_reference);
            dak_figures(figures, z_reference, difference);
        }
        add_text(part, z_reference, column_decimals[column_z_dak]);
        add_text(part, difference, column_decimals[column_difference]);
    }
    part.notes.push_back(note_key_index(note));
}

// The note column's text for each kind, as table mode joins them.
bool make_notes(std::array<Owned, note_kinds>& notes)
{
    for (int kind = 0; kind < note_kinds; ++kind) {
        std::string text;
        const auto add_note = [&text](const char* note) {
            text += text.empty() ? "" : "; ";
            text += note;
        };
        if ((kind & 16) != 0) {
            add_note(below_absolute_zero_note);
        }
        if ((kind & 8) != 0) {
            add_note(pressure_below_zero_note);
        }
        if ((kind & 4) != 0) {
            add_note(veldran_status_text(VELDRAN_NO_RULE));
        }
        const int dak = kind & 3;
        if (dak != 0) {
            const veldran_status status = dak == 1   ? VELDRAN_DAK_TR_OUTSIDE
                                          : dak == 2 ? VELDRAN_DAK_PR_OUTSIDE
                                                     : VELDRAN_DAK_TR_AND_PR_OUTSIDE;
            add_note(veldran_status_text(status));
        }
        notes[kind].reset(PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size())));
        if (!notes[kind]) {
            return false;
        }
    }
    return true;
}

// The parts' texts as object arrays of str, one a column, and the notes.
PyObject* text_columns(std::vector<TextPart>& parts, npy_intp rows, int columns)
{
    std::array<Owned, text_column_count + 1> arrays;
    std::array<PyObject**, text_column_count + 1> cells{};
    for (int column = 0; column <= columns; ++column) {
        arrays[column].reset(PyArray_SimpleNew(1, &rows, NPY_OBJECT));
        if (!arrays[column]) {
            return nullptr;
        }
        cells[column] = static_cast<PyObject**>(PyArray_DATA(arrays[column].array()));
        // A fresh object array holds None in every cell; each is replaced below.
    }
    std::array<Owned, note_kinds> notes;
    if (!make_notes(notes)) {
        return nullptr;
    }
    PyObject* empty = notes[0].get();
    npy_intp row = 0;
    for (TextPart& part : parts) {
        const char* at = part.bytes.data();
        std::size_t length_index = 0;
        for (std::uint8_t note : part.notes) {
            for (int column = 0; column < columns; ++column) {
                const std::uint16_t length = part.lengths[length_index++];
                PyObject* text = empty;
                if (length > 0) {
                    text = PyUnicode_New(length, 127);
                    if (text == nullptr) {
                        return nullptr;
                    }
                    std::memcpy(PyUnicode_1BYTE_DATA(text), at, length);
                    at += length;
                } else {
                    Py_INCREF(text);
                }
                Py_XSETREF(cells[column][row], text);
            }
            PyObject* note_text = notes[note].get();
            Py_INCREF(note_text);
            Py_XSETREF(cells[columns][row], note_text);
            ++row;
        }
        part = TextPart{};  // its memory back before the next part's strings
    }
    Owned result(PyTuple_New(columns + 1));
    if (!result) {
        return nullptr;
    }
    for (int column = 0; column <= columns; ++column) {
        PyTuple_SET_ITEM(result.get(), column, arrays[column].release());
    }
    return result.release();
}

// Rows: the three inputs broadcast to one dimension. Returns
// (columns, first_bad_row, status): columns a tuple of the figure columns
// and the note column, or None when a row has an input the library refuses,
// which first_bad_row names (-1 when there is none).
PyObject* table_figures(PyObject* /*module*/, PyObject* args)
{
    Call call;
    if (!take_call(args, "OOOpO:table_figures", call)) {
        return nullptr;
    }
    const Broadcast& b = call.inputs.shape;
    const int reference_dak = call.reference_dak;
    const int threads = call.threads;
    if (b.ndim != 1) {
        PyErr_Format(PyExc_ValueError, "a table's columns must be one-dimensional, not of %d dimensions", b.ndim);
        return nullptr;
    }
    const int columns = reference_dak ? text_column_count : figure_count;
    const npy_intp parts_wanted = part_count(b.size, threads);
    std::vector<TextPart> parts(static_cast<std::size_t>(parts_wanted));
    std::atomic<bool> out_of_memory = false;
    auto work = [&](npy_intp part_index, npy_intp begin, npy_intp end) {
        TextPart& part = parts[static_cast<std::size_t>(part_index)];
        try {
            const auto rows = static_cast<std::size_t>(end - begin);
            part.lengths.reserve(rows * static_cast<std::size_t>(columns));
            part.bytes.reserve(rows * 8 * static_cast<std::size_t>(columns));
            part.notes.reserve(rows);
            for_each_element(b, begin, end, [&](npy_intp row, double tf, double pp, double sg) {
                format_row(part, row, tf, pp, sg, reference_dak);
            });
        } catch (const std::bad_alloc&) {
            out_of_memory = true;
        }
    };
    if (!without_interpreter([&] { run_split(b.size, parts_wanted, work); })) {
        return nullptr;
    }
    if (out_of_memory) {
        return PyErr_NoMemory();
    }
    for (const TextPart& part : parts) {
        if (part.first_bad_row >= 0) {
            return Py_BuildValue("(Oni)", Py_None, static_cast<Py_ssize_t>(part.first_bad_row),
                                 static_cast<int>(part.bad_status));
        }
    }
    Owned texts(text_columns(parts, b.size, columns));
    if (!texts) {
        return nullptr;
    }
    return Py_BuildValue("(Oni)", texts.get(), static_cast<Py_ssize_t>(-1), static_cast<int>(VELDRAN_OK));
}

// ---------------------------------------------------------------------------

// (text, status): the report's rows, or None and the status of a bad input.
// Arguments: temperature, its unit, pressure, its unit, atmosphere, gravity.
PyObject* report(PyObject* /*module*/, PyObject* args)
{
    double temperature = 0;
    int temperature_unit = VELDRAN_DEG_F;
    double pressure = 0;
    int pressure_unit = VELDRAN_PSIA;
    double atmosphere = 0;
    double gravity = 0;
    if (!PyArg_ParseTuple(args, "dididd:report", &temperature, &temperature_unit, &pressure, &pressure_unit,
                          &atmosphere, &gravity)) {
        return nullptr;
    }
    char text[VELDRAN_REPORT_TEXT_CAPACITY];
    std::size_t length = 0;
    const veldran_status status = veldran_report_text_in_units(
        temperature, static_cast<veldran_temperature_unit>(temperature_unit), pressure,
        static_cast<veldran_pressure_unit>(pressure_unit), atmosphere, gravity, text, sizeof text, &length);
    if (!has_figures(status)) {
        return Py_BuildValue("(Oi)", Py_None, static_cast<int>(status));
    }
    return Py_BuildValue("(s#i)", text, static_cast<Py_ssize_t>(length), static_cast<int>(status));
}

PyObject* status_text(PyObject* /*module*/, PyObject* argument)
{
    const long status = PyLong_AsLong(argument);
    if (status == -1 && PyErr_Occurred()) {
        return nullptr;
    }
    return PyUnicode_FromString(veldran_status_text(static_cast<veldran_status>(status)));
}

// (unit, standard atmosphere): a pressure unit from its name, or None.
PyObject* pressure_unit(PyObject* /*module*/, PyObject* args)
{
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "s:pressure_unit", &name)) {
        return nullptr;
    }
    veldran_pressure_unit unit = VELDRAN_PSIA;
    if (veldran_pressure_unit_from_name(name, &unit) != VELDRAN_OK) {
        Py_RETURN_NONE;
    }
    return Py_BuildValue("(id)", static_cast<int>(unit), veldran_standard_atmosphere(unit));
}

// A temperature unit from its name, or None.
PyObject* temperature_unit(PyObject* /*module*/, PyObject* args)
{
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "s:temperature_unit", &name)) {
        return nullptr;
    }
    veldran_temperature_unit unit = VELDRAN_DEG_F;
    if (veldran_temperature_unit_from_name(name, &unit) != VELDRAN_OK) {
        Py_RETURN_NONE;
    }
    return PyLong_FromLong(static_cast<long>(unit));
}

PyObject* version(PyObject* /*module*/, PyObject* /*unused*/)
{
    return PyUnicode_FromString(veldran_version());
}

// A C++ exception must never cross into the interpreter.
template <PyObject* (*function)(PyObject*, PyObject*)>
PyObject* guarded(PyObject* module, PyObject* args)
{
    try {
        return function(module, args);
    } catch (const std::bad_alloc&) {
        return PyErr_NoMemory();
    } catch (const std::exception& error) {
        PyErr_SetString(PyExc_RuntimeError, error.what());
        return nullptr;
    }
}

PyMethodDef methods[] = {
    {"compute", guarded<compute>, METH_VARARGS,
     "compute(temperature, pressure, gravity, reference_dak, threads, temperature_unit, pressure_unit, atmosphere) "
     "-> tuple of arrays"},
    {"table_figures", guarded<table_figures>, METH_VARARGS,
     "table_figures(temperature_f, pressure_psia, gravity, reference_dak, threads) -> (columns, bad_row, status)"},
    {"report", guarded<report>, METH_VARARGS,
     "report(temperature, temperature_unit, pressure, pressure_unit, atmosphere, gravity) -> (str or None, status)"},
    {"temperature_unit", guarded<temperature_unit>, METH_VARARGS, "temperature_unit(name) -> int or None"},
    {"pressure_unit", guarded<pressure_unit>, METH_VARARGS,
     "pressure_unit(name) -> (int, standard atmosphere) or None"},
    {"status_text", guarded<status_text>, METH_O, "status_text(status) -> str"},
    {"version", guarded<version>, METH_NOARGS, "version() -> str"},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef module_definition = {
    PyModuleDef_HEAD_INIT,
    "veldran._core",
    "The library's C interface over numpy arrays; see the veldran package.",
    -1,
    methods,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

// The interpreter finds a module's initialiser by this name.
PyMODINIT_FUNC PyInit__core()  // NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
{
    import_array();
    return PyModule_Create(&module_definition);
}
