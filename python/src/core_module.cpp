// veldran._core: the library's C interface over numpy arrays. The package
// (veldran/__init__.py) gives it its keywords, its documentation and pandas;
// this file checks the arrays, broadcasts them, and runs the library's calls
// over every element with the interpreter's lock released, in chunks shared
// by threads, checking for Ctrl-C between them. It gives figures as arrays,
// a table's texts as columns of str, or a table's whole CSV as one bytes
// object. Every figure and every digit is the library's own.
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#include <numpy/arrayobject.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <string>
#include <string_view>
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

// The case's own three inputs; a row may have more (its H2S, CO2 and N2
// and its gas analysis's components, given by name), up to most_inputs.
constexpr int input_count = 3;
constexpr int most_inputs = 3 + 3 + 21;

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
PyArrayObject* input_array(PyObject* object, const std::string& name)
{
    Owned any(PyArray_FromAny(object, nullptr, 0, 0, 0, nullptr));
    if (!any) {
        return nullptr;
    }
    PyArray_Descr* given = PyArray_DESCR(any.array());
    if (!is_real_kind(given->kind)) {
        Owned type_text(PyObject_Str(reinterpret_cast<PyObject*>(given)));
        PyErr_Format(PyExc_TypeError, "%s must be real numbers, not values of dtype %U", name.c_str(),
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
    std::array<std::array<npy_intp, NPY_MAXDIMS>, most_inputs> strides{};
    std::array<const char*, most_inputs> data{};
    int count = input_count;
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

void raise_shape_mismatch(const std::vector<PyArrayObject*>& arrays, const std::vector<std::string>& input_names)
{
    std::string names;
    std::string shapes;
    for (std::size_t i = 0; i < arrays.size(); ++i) {
        const char* joiner = i == 0 ? "" : (i + 1 == arrays.size() ? " and " : ", ");
        names += joiner + input_names[i];
        shapes += joiner + shape_text(arrays[i]);
    }
    const std::string message = names + " have shapes " + shapes + ", which do not broadcast together";
    PyErr_SetString(PyExc_ValueError, message.c_str());
}

bool broadcast(const std::vector<PyArrayObject*>& arrays, const std::vector<std::string>& input_names, Broadcast& out)
{
    out.count = static_cast<int>(arrays.size());
    out.ndim = 0;
    for (PyArrayObject* array : arrays) {
        out.ndim = std::max(out.ndim, PyArray_NDIM(array));
    }
    for (int axis = 0; axis < out.ndim; ++axis) {
        out.shape[axis] = 1;
    }
    for (int i = 0; i < out.count; ++i) {
        PyArrayObject* array = arrays[static_cast<std::size_t>(i)];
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
                    raise_shape_mismatch(arrays, input_names);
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

// Calls take(index, values) for each result index in [begin, end), in
// order, values the inputs' (t, p, g, then a row's others) at it.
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
    std::array<const char*, most_inputs> at{};
    for (int i = 0; i < b.count; ++i) {
        at[i] = b.data[i];
        for (int axis = 0; axis < b.ndim; ++axis) {
            at[i] += position[axis] * b.strides[i][axis];
        }
    }
    const int last = b.ndim - 1;
    for (npy_intp index = begin; index < end; ++index) {
        double values[most_inputs];
        for (int i = 0; i < b.count; ++i) {
            std::memcpy(&values[i], at[i], sizeof(double));
        }
        take(index, static_cast<const double*>(values));
        // Step to the next index: the last axis, carrying into the ones before.
        for (int axis = last; axis >= 0; --axis) {
            for (int i = 0; i < b.count; ++i) {
                at[i] += b.strides[i][axis];
            }
            if (++position[axis] < b.shape[axis]) {
                break;
            }
            for (int i = 0; i < b.count; ++i) {
                at[i] -= b.strides[i][axis] * b.shape[axis];
            }
            position[axis] = 0;
        }
    }
}

// ---------------------------------------------------------------------------
// Work in chunks: [0, size) is cut into chunks of chunk_elements, and the
// chunks into one contiguous share for each of up to `threads` threads, the
// calling one among them. Each thread works through its own share first, as
// N processes on N pieces would: so its first touches of the results' fresh
// pages stay in its own part of each array, where page faults taken by many
// threads of one address space at once in the same part of it wait on each
// other. A thread whose share is done takes chunks from the others'. Between
// its chunks the calling thread takes the interpreter's lock back now and
// then, so that Ctrl-C's handler runs within a chunk's time; an exception it
// raises stops every thread after the chunk it is on.

constexpr npy_intp chunk_elements = 8192;
constexpr auto signal_interval = std::chrono::milliseconds(20);

npy_intp chunk_count(npy_intp size)
{
    return (size + chunk_elements - 1) / chunk_elements;
}

// One thread's contiguous run of chunks, [next, end); on a cache line of its
// own, since its owner takes from it at every chunk.
struct alignas(64) Share {
    std::atomic<npy_intp> next = 0;
    npy_intp end = 0;
};

// Shared by the threads of one run.
struct ChunkQueue {
    npy_intp size = 0;
    std::vector<Share> shares;
    std::atomic<bool> stop = false;
    std::atomic<bool> out_of_memory = false;

    ChunkQueue(npy_intp elements, npy_intp share_count) : size(elements), shares(static_cast<std::size_t>(share_count))
    {
        const npy_intp chunks = chunk_count(elements);
        for (npy_intp i = 0; i < share_count; ++i) {
            shares[static_cast<std::size_t>(i)].next = chunks * i / share_count;
            shares[static_cast<std::size_t>(i)].end = chunks * (i + 1) / share_count;
        }
    }

    // Runs work(chunk, begin, end) on the next chunk of share `own`, or when
    // that is done of the next share after it that has one; false when none
    // is left.
    template <typename Work>
    bool take(Work& work, std::size_t own)
    {
        for (std::size_t k = 0; k < shares.size(); ++k) {
            Share& share = shares[(own + k) % shares.size()];
            if (stop.load(std::memory_order_relaxed)) {
                return false;
            }
            if (share.next.load(std::memory_order_relaxed) >= share.end) {
                continue;
            }
            const npy_intp chunk = share.next.fetch_add(1, std::memory_order_relaxed);
            if (chunk >= share.end) {
                continue;
            }
            try {
                work(chunk, chunk * chunk_elements, std::min(size, (chunk + 1) * chunk_elements));
            } catch (const std::bad_alloc&) {
                out_of_memory = true;
                stop = true;
            }
            return true;
        }
        return false;
    }
};

// Whether a signal handler raised an exception; called without the lock,
// it takes the lock for the check and leaves it released again.
bool signal_raised(PyThreadState*& state)
{
    PyEval_RestoreThread(state);
    const bool raised = PyErr_CheckSignals() != 0;
    state = PyEval_SaveThread();
    return raised;
}

// Calls work(chunk, begin, end) for every chunk of [0, size), with the
// interpreter's lock released. False with the exception set when a signal
// handler raised one or memory ran out (the chunks are then not all done).
// A thread that cannot be started leaves its chunks to the others.
template <typename Work>
bool run_in_chunks(npy_intp size, int threads, Work work)
{
    ChunkQueue queue(size, std::max<npy_intp>(std::min<npy_intp>(threads, chunk_count(size)), 1));
    bool interrupted = false;
    PyThreadState* state = PyEval_SaveThread();
    std::vector<std::thread> helpers;
    try {
        const std::size_t wanted = queue.shares.size() - 1;
        helpers.reserve(wanted);
        for (std::size_t helper = 1; helper <= wanted; ++helper) {
            helpers.emplace_back([&queue, &work, helper] {
                while (queue.take(work, helper)) {
                }
            });
        }
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    auto checked = std::chrono::steady_clock::now();
    while (queue.take(work, 0)) {
        if (std::chrono::steady_clock::now() - checked < signal_interval) {
            continue;
        }
        if (signal_raised(state)) {
            interrupted = true;
            queue.stop = true;
            break;
        }
        checked = std::chrono::steady_clock::now();
    }
    for (std::thread& helper : helpers) {
        helper.join();
    }
    PyEval_RestoreThread(state);
    if (interrupted) {
        return false;
    }
    if (queue.out_of_memory) {
        PyErr_NoMemory();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Settings: what the library computes and writes a row with, and the names
// of its columns, which the library gives (the inputs' first).

struct Settings {
    veldran_settings library = VELDRAN_SETTINGS_INIT;
    std::string references;
    std::string pseudo_critical;
    std::string z_from;
    bool beyond_z = false;           // options beyond the references: no fast path
    std::vector<std::string> names;  // every column's, the inputs' first
    // A row's inputs beyond the three, by the names the library reads
    // (veldran_case_row_by_name): "h2s", "CO2 %", "C1"; none for the plain row.
    std::vector<std::string> row_input_names;
    // No gravity given (None) for rows whose gas analysis gives one: its
    // place holds NaN, and the row is asked for without it.
    bool no_gravity = false;
    std::string composition;
};

// The options beyond Z: None, or (pseudo_critical, h2s, co2, n2,
// properties, z_from, standard_temperature, standard_pressure, composition)
// as veldran_settings takes them, the module's Python half having checked
// them; composition a str or None.
bool take_case_options(PyObject* options, Settings& settings)
{
    if (options == Py_None) {
        return true;
    }
    const char* pseudo_critical = nullptr;
    const char* z_from = nullptr;
    const char* composition = nullptr;
    int properties = 0;
    veldran_settings& library = settings.library;
    if (!PyArg_ParseTuple(options, "zdddpzddz:options", &pseudo_critical, &library.h2s, &library.co2, &library.n2,
                          &properties, &z_from, &library.standard_temperature, &library.standard_pressure,
                          &composition)) {
        return false;
    }
    if (composition != nullptr) {
        settings.composition = composition;
        library.composition = settings.composition.c_str();
    }
    settings.pseudo_critical = pseudo_critical != nullptr ? pseudo_critical : "";
    settings.z_from = z_from != nullptr ? z_from : "";
    library.pseudo_critical = settings.pseudo_critical.c_str();
    library.z_from = settings.z_from.c_str();
    library.properties = properties;
    settings.beyond_z = true;
    return true;
}

// The settings from (temperature_unit, pressure_unit, atmosphere,
// references), references a str or None; a ValueError where the library
// refuses them.
bool take_settings(int temperature_unit, int pressure_unit, double atmosphere, PyObject* references, PyObject* options,
                   Settings& settings)
{
    if (!take_case_options(options, settings)) {
        return false;
    }
    settings.library.temperature_unit = static_cast<veldran_temperature_unit>(temperature_unit);
    settings.library.pressure_unit = static_cast<veldran_pressure_unit>(pressure_unit);
    settings.library.atmosphere = atmosphere;
    if (references != Py_None) {
        Py_ssize_t length = 0;
        const char* text = PyUnicode_AsUTF8AndSize(references, &length);
        if (text == nullptr) {
            return false;
        }
        settings.references.assign(text, static_cast<std::size_t>(length));
        settings.library.references = settings.references.c_str();
    }
    std::vector<char> names(4096);
    std::size_t length = 0;
    std::size_t count = 0;
    const veldran_status status = veldran_column_names(&settings.library, names.data(), names.size(), &length, &count);
    if (status != VELDRAN_OK) {
        PyErr_SetString(PyExc_ValueError, veldran_status_text(status));
        return false;
    }
    const char* at = names.data();
    for (std::size_t i = 0; i < count; ++i) {
        settings.names.emplace_back(at);
        at += settings.names.back().size() + 1;
    }
    return true;
}

// The row's columns after the inputs: those veldran_case_row gives.
std::size_t row_column_count(const Settings& settings)
{
    return settings.names.size() - input_count;
}

// ---------------------------------------------------------------------------
// Argument handling shared by the entry points.

struct Inputs {
    std::array<Owned, most_inputs> owned;
    std::vector<PyArrayObject*> arrays;
    Broadcast shape;
};

// A row's other inputs: None, or a tuple of (name, values) pairs, each name
// one the library reads.
bool take_row_inputs(PyObject* row_inputs, Settings& settings, std::vector<PyObject*>& given,
                     std::vector<std::string>& names)
{
    if (row_inputs == Py_None) {
        return true;
    }
    if (!PyTuple_Check(row_inputs) || PyTuple_GET_SIZE(row_inputs) > most_inputs - input_count) {
        PyErr_SetString(PyExc_TypeError, "a row's inputs are a tuple of (name, values) pairs");
        return false;
    }
    for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(row_inputs); ++i) {
        const char* name = nullptr;
        PyObject* values = nullptr;
        if (!PyArg_ParseTuple(PyTuple_GET_ITEM(row_inputs, i), "sO:row input", &name, &values)) {
            return false;
        }
        settings.row_input_names.emplace_back(name);
        names.emplace_back(name);
        given.push_back(values);
    }
    settings.beyond_z = settings.beyond_z || !settings.row_input_names.empty();
    return true;
}

bool take_inputs(PyObject* t, PyObject* p, PyObject* g, PyObject* row_inputs, Settings& settings, Inputs& inputs)
{
    Owned no_gravity;
    if (g == Py_None && row_inputs != Py_None) {
        settings.no_gravity = true;
        no_gravity.reset(PyFloat_FromDouble(std::numeric_limits<double>::quiet_NaN()));
        if (!no_gravity) {
            return false;
        }
        g = no_gravity.get();
    }
    std::vector<PyObject*> given = {t, p, g};
    std::vector<std::string> names = {settings.names[0], settings.names[1], settings.names[2]};
    if (!take_row_inputs(row_inputs, settings, given, names)) {
        return false;
    }
    for (std::size_t i = 0; i < given.size(); ++i) {
        inputs.owned[i].reset(reinterpret_cast<PyObject*>(input_array(given[i], names[i])));
        if (!inputs.owned[i]) {
            return false;
        }
        inputs.arrays.push_back(inputs.owned[i].array());
    }
    return broadcast(inputs.arrays, names, inputs.shape);
}

// A count beyond any machine's CPUs is refused as a mistake; up to it, no
// more threads than most_threads_used are started.
constexpr int most_threads = 1 << 20;
constexpr int most_threads_used = 1024;

bool take_threads(PyObject* object, int& threads)
{
    int overflow = 0;
    const long long value = PyLong_AsLongLongAndOverflow(object, &overflow);
    if (value == -1 && PyErr_Occurred()) {
        return false;
    }
    if (overflow != 0 || value < 1 || value > most_threads) {
        PyErr_Format(PyExc_ValueError, "threads must be a whole number from 1 to %d, not %S", most_threads, object);
        return false;
    }
    threads = static_cast<int>(std::min<long long>(value, most_threads_used));
    return true;
}

// The arguments every loop takes first: (temperature, pressure, gravity,
// threads, temperature_unit, pressure_unit, atmosphere, references), the
// settings read and the inputs checked and broadcast.
struct Call {
    Inputs inputs;
    Settings settings;
    int threads = 1;
    int notes = 0;  // compute: not 0 for the note's text, which only the whole row gives
};

bool take_call(PyObject* t, PyObject* p, PyObject* g, PyObject* threads, int temperature_unit, int pressure_unit,
               double atmosphere, PyObject* references, PyObject* options, Call& call, PyObject* row_inputs = Py_None)
{
    return take_threads(threads, call.threads) &&
           take_settings(temperature_unit, pressure_unit, atmosphere, references, options, call.settings) &&
           take_inputs(t, p, g, row_inputs, call.settings, call.inputs);
}

bool has_figures(veldran_status status)
{
    return status == VELDRAN_OK || status == VELDRAN_NO_RULE;
}

// One thread's means to fill rows: a text buffer that grows to the widest
// row it meets.
class RowFiller {
public:
    explicit RowFiller(const Settings& settings)
        : settings_(settings.library), values_(row_column_count(settings)), text_(4096)
    {
        if (!settings.row_input_names.empty()) {
            for (const char* own : {"temperature", "pressure", "gravity"}) {
                named_.push_back({own, 0.0});
            }
            skip_gravity_ = settings.no_gravity;
            for (const std::string& name : settings.row_input_names) {
                named_.push_back({name.c_str(), 0.0});
            }
        }
    }

    // Fills the row of one case from its inputs (t, p, g, then the row's
    // others); its values and texts stay until the next.
    veldran_status fill(const double* inputs)
    {
        veldran_status status = call(inputs);
        if (status == VELDRAN_BUFFER_TOO_SMALL) {
            text_.resize(row_.text_length);
            status = call(inputs);
        }
        return status;
    }

    const veldran_row& row() const { return row_; }
    const std::vector<double>& values() const { return values_; }
    // The columns' texts, each ended by a NUL.
    const char* texts() const { return text_.data(); }

private:
    veldran_status call(const double* inputs)
    {
        if (named_.empty()) {
            return veldran_case_row(&settings_, inputs[0], inputs[1], inputs[2], &row_, values_.data(), values_.size(),
                                    text_.data(), text_.size());
        }
        for (std::size_t i = 0; i < named_.size(); ++i) {
            named_[i].value = inputs[i];
        }
        if (skip_gravity_) {
            // The gravity's entry moved past the count given, and back.
            std::swap(named_[2], named_.back());
            const veldran_status status =
                veldran_case_row_by_name(&settings_, named_.data(), named_.size() - 1, &row_, values_.data(),
                                         values_.size(), text_.data(), text_.size());
            std::swap(named_[2], named_.back());
            return status;
        }
        return veldran_case_row_by_name(&settings_, named_.data(), named_.size(), &row_, values_.data(), values_.size(),
                                        text_.data(), text_.size());
    }

    const veldran_settings& settings_;
    std::vector<veldran_input> named_;  // the row's inputs by name, where it has more than three
    bool skip_gravity_ = false;         // the gravity's left out, for the analysis to give
    veldran_row row_{};
    std::vector<double> values_;
    std::vector<char> text_;
};

// ---------------------------------------------------------------------------
// compute: each column's values as arrays of doubles, and whether the fit has
// a rule. The note's column has no values: its place holds None.

PyObject* new_array(const Broadcast& b, int type)
{
    return PyArray_SimpleNew(b.ndim, b.shape.data(), type);
}

// A row refused for what its own inputs are (its fractions, its analysis,
// an input's name), not for a number it cannot be a case of: compute
// raises for it, naming the row.
bool refused_row(veldran_status status)
{
    return status == VELDRAN_BAD_FRACTIONS || status == VELDRAN_BAD_ANALYSIS || status == VELDRAN_UNKNOWN_INPUT ||
           status == VELDRAN_UNKNOWN_UNIT;
}

// The first refused row of the chunks', in the result's order.
struct RefusedRow {
    npy_intp row = -1;
    veldran_status status = VELDRAN_OK;
};

RefusedRow first_refused(const std::vector<RefusedRow>& chunks)
{
    for (const RefusedRow& chunk : chunks) {
        if (chunk.row >= 0) {
            return chunk;
        }
    }
    return {};
}

// (values, has_rule, refused_row, status): a result of no dimensions is a
// scalar, as a ufunc gives for scalars. values holds the note's texts at
// the note's place where they were asked for, and None there otherwise.
PyObject* compute_result(std::vector<Owned>& arrays, Owned& has_rule, RefusedRow refused = {})
{
    Owned values(PyTuple_New(static_cast<Py_ssize_t>(arrays.size())));
    if (!values) {
        return nullptr;
    }
    for (std::size_t i = 0; i < arrays.size(); ++i) {
        PyObject* column = Py_None;
        if (arrays[i]) {
            column = PyArray_Return(reinterpret_cast<PyArrayObject*>(arrays[i].release()));
        } else {
            Py_INCREF(Py_None);
        }
        PyTuple_SET_ITEM(values.get(), static_cast<Py_ssize_t>(i), column);
    }
    return Py_BuildValue("(NNni)", values.release(),
                         PyArray_Return(reinterpret_cast<PyArrayObject*>(has_rule.release())),
                         static_cast<Py_ssize_t>(refused.row), static_cast<int>(refused.status));
}

// The chart fit's columns are veldran_figures' fields, in their order; the
// note follows them. Without a reference method, compute takes them from
// veldran_compute_in_units, a quarter of the whole row's time, since it
// neither formats nor lays out a row. Where the row has other columns,
// the whole row is asked for.
constexpr std::array<double veldran_figures::*, 5> fit_columns = {
    &veldran_figures::reduced_pressure, &veldran_figures::reduced_temperature, &veldran_figures::z_factor,
    &veldran_figures::supercompressibility, &veldran_figures::p_over_z};
constexpr std::size_t note_column = fit_columns.size();

void fit_figures(const Call& call, npy_intp begin, npy_intp end, const std::vector<double*>& out, npy_bool* rule)
{
    const veldran_settings& settings = call.settings.library;
    for_each_element(call.inputs.shape, begin, end, [&](npy_intp i, const double* inputs) {
        veldran_figures figures;
        const veldran_status status =
            veldran_compute_in_units(inputs[0], settings.temperature_unit, inputs[1], settings.pressure_unit,
                                     settings.atmosphere, inputs[2], &figures);
        for (std::size_t column = 0; column < fit_columns.size(); ++column) {
            out[column][i] = figures.*fit_columns[column];
        }
        rule[i] = status == VELDRAN_OK;
    });
}

// The arguments compute and table_figures share: t, p, g, threads, the two
// units, the atmosphere, the references and, optionally, the options. The
// format ends with the caller's name, which Python's messages give.
bool parse_call(PyObject* args, const char* format, Call& call)
{
    PyObject* t = nullptr;
    PyObject* p = nullptr;
    PyObject* g = nullptr;
    PyObject* threads = nullptr;
    int temperature_unit = VELDRAN_DEG_F;
    int pressure_unit = VELDRAN_PSIA;
    double atmosphere = 0;
    PyObject* references = nullptr;
    PyObject* options = Py_None;
    PyObject* row_inputs = Py_None;
    return PyArg_ParseTuple(args, format, &t, &p, &g, &threads, &temperature_unit, &pressure_unit, &atmosphere,
                            &references, &options, &row_inputs, &call.notes) != 0 &&
           take_call(t, p, g, threads, temperature_unit, pressure_unit, atmosphere, references, options, call,
                     row_inputs);
}

// The note column's text among a row's texts, each ended by a NUL.
std::string_view note_text(const char* texts)
{
    for (std::size_t column = 0; column < note_column; ++column) {
        texts += std::strlen(texts) + 1;
    }
    return texts;
}

// A column's strings. Where its texts repeat (the note, P/Z's few thousand
// whole values), each is made once and shared: a str made for the same
// bytes is found in a small cache indexed by the bytes' hash, and made anew
// when its slot holds another. A column whose first texts seldom repeat
// stops looking.
class ColumnTexts {
public:
    // A new reference, or null with the exception set.
    PyObject* text(const char* bytes, std::size_t length)
    {
        std::uint32_t hash = 2166136261U;
        bool ascii = true;
        for (std::size_t i = 0; i < length; ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            hash = (hash ^ byte) * 16777619U;
            ascii = ascii && byte < 0x80;
        }
        if (!ascii) {
            return PyUnicode_DecodeUTF8(bytes, static_cast<Py_ssize_t>(length), nullptr);
        }
        if (!sharing_) {
            return ascii_text(bytes, length);
        }
        Owned& slot = slots_[hash % slot_count];
        ++looked_up_;
        if (slot && static_cast<std::size_t>(PyUnicode_GET_LENGTH(slot.get())) == length &&
            std::memcmp(PyUnicode_1BYTE_DATA(slot.get()), bytes, length) == 0) {
            ++found_;
            Py_INCREF(slot.get());
            return slot.get();
        }
        if (looked_up_ == trial && found_ * 4 < trial) {
            sharing_ = false;
            slots_.clear();
        }
        PyObject* made = ascii_text(bytes, length);
        if (made != nullptr && sharing_) {
            Py_INCREF(made);
            slot.reset(made);
        }
        return made;
    }

private:
    static PyObject* ascii_text(const char* bytes, std::size_t length)
    {
        PyObject* made = PyUnicode_New(static_cast<Py_ssize_t>(length), 127);
        if (made != nullptr) {
            std::memcpy(PyUnicode_1BYTE_DATA(made), bytes, length);
        }
        return made;
    }

    static constexpr std::size_t slot_count = 1 << 12;
    static constexpr std::size_t trial = 4096;
    std::vector<Owned> slots_ = std::vector<Owned>(slot_count);
    std::size_t looked_up_ = 0;
    std::size_t found_ = 0;
    bool sharing_ = true;
};

// The notes' texts, chunk by chunk as the threads wrote them, each ended by
// a NUL, as an object array of str of the result's shape.
PyObject* note_array(const Broadcast& b, std::vector<std::vector<char>>& parts)
{
    Owned array(PyArray_SimpleNew(b.ndim, b.shape.data(), NPY_OBJECT));
    if (!array) {
        return nullptr;
    }
    auto* cells = static_cast<PyObject**>(PyArray_DATA(array.array()));
    ColumnTexts shared;
    npy_intp row = 0;
    for (std::vector<char>& part : parts) {
        for (const char* at = part.data(); at < part.data() + part.size(); ++row) {
            const std::size_t length = std::strlen(at);
            PyObject* text = shared.text(at, length);
            if (text == nullptr) {
                return nullptr;
            }
            Py_XSETREF(cells[row], text);
            at += length + 1;
        }
        std::vector<char>().swap(part);
    }
    return array.release();
}

PyObject* compute(PyObject* /*module*/, PyObject* args)
{
    Call call;
    if (!parse_call(args, "OOOOiidO|OOp:compute", call)) {
        return nullptr;
    }
    const Broadcast& b = call.inputs.shape;
    const std::size_t columns = row_column_count(call.settings);
    std::vector<Owned> arrays(columns);
    std::vector<double*> out(columns, nullptr);
    for (std::size_t i = 0; i < columns; ++i) {
        if (i == note_column) {
            continue;
        }
        arrays[i].reset(new_array(b, NPY_DOUBLE));
        if (!arrays[i]) {
            return nullptr;
        }
        out[i] = static_cast<double*>(PyArray_DATA(arrays[i].array()));
    }
    Owned has_rule(new_array(b, NPY_BOOL));
    if (!has_rule) {
        return nullptr;
    }
    auto* rule = static_cast<npy_bool*>(PyArray_DATA(has_rule.array()));
    if (call.settings.library.references == nullptr && !call.settings.beyond_z && call.notes == 0 &&
        columns == fit_columns.size() + 1) {
        if (!run_in_chunks(b.size, call.threads, [&](npy_intp /*chunk*/, npy_intp begin, npy_intp end) {
                fit_figures(call, begin, end, out, rule);
            })) {
            return nullptr;
        }
        return compute_result(arrays, has_rule);
    }
    std::vector<RefusedRow> refused(static_cast<std::size_t>(chunk_count(b.size)));
    std::vector<std::vector<char>> notes(call.notes != 0 ? refused.size() : 0);
    auto work = [&](npy_intp chunk, npy_intp begin, npy_intp end) {
        RowFiller filler(call.settings);
        RefusedRow& first = refused[static_cast<std::size_t>(chunk)];
        std::vector<char>* note = notes.empty() ? nullptr : &notes[static_cast<std::size_t>(chunk)];
        for_each_element(b, begin, end, [&](npy_intp i, const double* inputs) {
            const veldran_status status = filler.fill(inputs);
            if (refused_row(status) && first.row < 0) {
                first = {i, status};
            }
            if (note != nullptr) {
                // A row not computed has no texts at all: its note is empty.
                const std::string_view text = filler.row().column_count > 0 ? note_text(filler.texts()) : "";
                note->insert(note->end(), text.begin(), text.end());
                note->push_back('\0');
            }
            for (std::size_t column = 0; column < columns; ++column) {
                if (column != note_column) {
                    out[column][i] = filler.values()[column];
                }
            }
            rule[i] = status == VELDRAN_OK;
        });
    };
    if (!run_in_chunks(b.size, call.threads, work)) {
        return nullptr;
    }
    if (!notes.empty()) {
        arrays[note_column].reset(note_array(b, notes));
        if (!arrays[note_column]) {
            return nullptr;
        }
    }
    return compute_result(arrays, has_rule, first_refused(refused));
}

// ---------------------------------------------------------------------------
// table_figures: each column's texts as str, column by column. The texts are
// written in the threads into one buffer a chunk; only the making of the
// Python strings, which needs the interpreter, is left to the end.

// One chunk's rows: every text of every row in order, each ended by a NUL,
// and the first row the library refused.
struct TextPart {
    std::vector<char> bytes;
    npy_intp first_bad_row = -1;
    veldran_status bad_status = VELDRAN_OK;
};

void note_bad_row(npy_intp& first_bad_row, veldran_status& bad_status, npy_intp row, veldran_status status)
{
    if (!has_figures(status) && first_bad_row < 0) {
        first_bad_row = row;
        bad_status = status;
    }
}

// The parts' texts as object arrays of str, one a column.
PyObject* text_columns(std::vector<TextPart>& parts, npy_intp rows, std::size_t columns)
{
    std::vector<Owned> arrays(columns);
    std::vector<PyObject**> cells(columns);
    for (std::size_t column = 0; column < columns; ++column) {
        arrays[column].reset(PyArray_SimpleNew(1, &rows, NPY_OBJECT));
        if (!arrays[column]) {
            return nullptr;
        }
        // A fresh object array holds None in every cell; each is replaced below.
        cells[column] = static_cast<PyObject**>(PyArray_DATA(arrays[column].array()));
    }
    std::vector<ColumnTexts> shared(columns);
    npy_intp row = 0;
    for (TextPart& part : parts) {
        const char* at = part.bytes.data();
        const char* end = at + part.bytes.size();
        while (at < end) {
            for (std::size_t column = 0; column < columns; ++column) {
                const std::size_t length = std::strlen(at);
                PyObject* text = shared[column].text(at, length);
                if (text == nullptr) {
                    return nullptr;
                }
                Py_XSETREF(cells[column][row], text);
                at += length + 1;
            }
            ++row;
        }
        part = TextPart{};  // its memory back before the next part's strings
    }
    Owned result(PyTuple_New(static_cast<Py_ssize_t>(columns)));
    if (!result) {
        return nullptr;
    }
    for (std::size_t column = 0; column < columns; ++column) {
        PyTuple_SET_ITEM(result.get(), static_cast<Py_ssize_t>(column), arrays[column].release());
    }
    return result.release();
}

// Rows: the three inputs broadcast to one dimension, with the arguments of
// compute. Returns (columns, first_bad_row, status): columns a tuple of the
// row's columns after the inputs, or None when a row has an input the
// library refuses, which first_bad_row names (-1 when there is none).
PyObject* table_figures(PyObject* /*module*/, PyObject* args)
{
    Call call;
    if (!parse_call(args, "OOOOiidO|OO:table_figures", call)) {
        return nullptr;
    }
    const Broadcast& b = call.inputs.shape;
    if (b.ndim != 1) {
        PyErr_Format(PyExc_ValueError, "a table's columns must be one-dimensional, not of %d dimensions", b.ndim);
        return nullptr;
    }
    std::vector<TextPart> parts(static_cast<std::size_t>(chunk_count(b.size)));
    auto work = [&](npy_intp chunk, npy_intp begin, npy_intp end) {
        TextPart& part = parts[static_cast<std::size_t>(chunk)];
        part.bytes.reserve(static_cast<std::size_t>(end - begin) * 8 * row_column_count(call.settings));
        RowFiller filler(call.settings);
        for_each_element(b, begin, end, [&](npy_intp row, const double* inputs) {
            const veldran_status status = filler.fill(inputs);
            note_bad_row(part.first_bad_row, part.bad_status, row, status);
            part.bytes.insert(part.bytes.end(), filler.texts(), filler.texts() + filler.row().text_length);
        });
    };
    if (!run_in_chunks(b.size, call.threads, work)) {
        return nullptr;
    }
    for (const TextPart& part : parts) {
        if (part.first_bad_row >= 0) {
            return Py_BuildValue("(Oni)", Py_None, static_cast<Py_ssize_t>(part.first_bad_row),
                                 static_cast<int>(part.bad_status));
        }
    }
    Owned texts(text_columns(parts, b.size, row_column_count(call.settings)));
    if (!texts) {
        return nullptr;
    }
    return Py_BuildValue("(Oni)", texts.get(), static_cast<Py_ssize_t>(-1), static_cast<int>(VELDRAN_OK));
}

// (names): every column's name for the settings, the inputs' first.
PyObject* column_names(PyObject* /*module*/, PyObject* args)
{
    int temperature_unit = VELDRAN_DEG_F;
    int pressure_unit = VELDRAN_PSIA;
    double atmosphere = 0;
    PyObject* references = nullptr;
    PyObject* options = Py_None;
    Settings settings;
    if (!PyArg_ParseTuple(args, "iidO|O:column_names", &temperature_unit, &pressure_unit, &atmosphere, &references,
                          &options) ||
        !take_settings(temperature_unit, pressure_unit, atmosphere, references, options, settings)) {
        return nullptr;
    }
    Owned names(PyTuple_New(static_cast<Py_ssize_t>(settings.names.size())));
    if (!names) {
        return nullptr;
    }
    for (std::size_t i = 0; i < settings.names.size(); ++i) {
        PyObject* name =
            PyUnicode_FromStringAndSize(settings.names[i].data(), static_cast<Py_ssize_t>(settings.names[i].size()));
        if (name == nullptr) {
            return nullptr;
        }
        PyTuple_SET_ITEM(names.get(), static_cast<Py_ssize_t>(i), name);
    }
    return names.release();
}

// ---------------------------------------------------------------------------
// table_bytes: table mode's CSV for whole columns as one bytes object, with
// no Python object for a row: the header, then each row's three inputs as
// numpy prints them (which is what pandas' to_csv writes, so what table mode
// echoes from such a file), its figures and its note, ended by CR LF. The
// rows are written in the threads, a chunk's into a buffer of its own.

// An input column as it is echoed: its values in their own type.
struct EchoColumn {
    const char* data = nullptr;
    npy_intp stride = 0;
    char kind = 'f';  // 'f' a float, 'i' a signed, 'u' an unsigned integer, 'O' text
    int item_size = sizeof(double);
    std::vector<std::string_view> texts;  // for text: each row's UTF-8 bytes, held by the array's str objects
};

// numpy's str of a float: the shortest digits that read back as the value,
// positional from 1e-4 to below 1e16 ("100.0", "0.00015") and scientific
// outside ("1e+16", "1.5e-05"), the bounds compared with the exact value.
template <typename Float>
char* numpy_float_text(char* out, Float value)
{
    std::array<char, 48> scientific{};
    const char* const begin = scientific.data();
    const char* end =
        std::to_chars(scientific.data(), scientific.data() + scientific.size(), value, std::chars_format::scientific)
            .ptr;
    const long double magnitude = std::fabs(static_cast<long double>(value));
    if (!std::isfinite(value) || (value != 0 && (magnitude < 1e-4L || magnitude >= 1e16L))) {
        return std::copy(begin, end, out);
    }
    const char* at = begin;
    if (*at == '-') {
        *out++ = *at++;
    }
    std::array<char, 24> digits{};
    int count = 0;
    for (; *at != 'e'; ++at) {
        if (*at != '.') {
            digits[count++] = *at;
        }
    }
    int exponent = 0;
    std::from_chars(at + 2, end, exponent);
    exponent = at[1] == '-' ? -exponent : exponent;
    if (exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, -exponent - 1, '0');
        return std::copy(digits.data(), digits.data() + count, out);
    }
    for (int i = 0; i <= exponent; ++i) {
        *out++ = i < count ? digits[i] : '0';
    }
    *out++ = '.';
    if (count > exponent + 1) {
        return std::copy(digits.data() + exponent + 1, digits.data() + count, out);
    }
    *out++ = '0';
    return out;
}

char* echo_text(char* out, const EchoColumn& column, npy_intp row)
{
    const char* at = column.data + row * column.stride;
    if (column.kind == 'i') {
        std::int64_t value = 0;
        std::memcpy(&value, at, sizeof value);
        return std::to_chars(out, out + 24, value).ptr;
    }
    if (column.kind == 'u') {
        std::uint64_t value = 0;
        std::memcpy(&value, at, sizeof value);
        return std::to_chars(out, out + 24, value).ptr;
    }
    if (column.item_size == sizeof(float)) {
        float value = 0;
        std::memcpy(&value, at, sizeof value);
        return numpy_float_text(out, value);
    }
    double value = 0;
    std::memcpy(&value, at, sizeof value);
    return numpy_float_text(out, value);
}

// A column of str, as the UTF-8 bytes of each, which the array's objects
// hold while the threads read them.
bool take_echo_texts(PyArrayObject* array, EchoColumn& column)
{
    const npy_intp rows = PyArray_DIM(array, 0);
    column.kind = 'O';
    column.texts.resize(static_cast<std::size_t>(rows));
    const char* at = static_cast<const char*>(PyArray_DATA(array));
    for (npy_intp row = 0; row < rows; ++row) {
        PyObject* cell = nullptr;
        std::memcpy(&cell, at + row * PyArray_STRIDE(array, 0), sizeof(PyObject*));
        Py_ssize_t length = 0;
        const char* bytes = PyUnicode_Check(cell) ? PyUnicode_AsUTF8AndSize(cell, &length) : nullptr;
        if (bytes == nullptr) {
            if (!PyErr_Occurred()) {
                PyErr_SetString(PyExc_TypeError, "an echoed column of objects must hold str only");
            }
            return false;
        }
        column.texts[static_cast<std::size_t>(row)] = std::string_view(bytes, static_cast<std::size_t>(length));
    }
    return true;
}

bool take_echo_column(PyObject* object, npy_intp rows, EchoColumn& column)
{
    if (!PyArray_Check(object)) {
        PyErr_SetString(PyExc_TypeError, "an echoed column must be a numpy array");
        return false;
    }
    auto* array = reinterpret_cast<PyArrayObject*>(object);
    const PyArray_Descr* type = PyArray_DESCR(array);
    if (type->kind == 'O' && PyArray_NDIM(array) == 1 && PyArray_DIM(array, 0) == rows) {
        return take_echo_texts(array, column);
    }
    const bool known = (type->kind == 'f' && (type->elsize == 4 || type->elsize == 8)) ||
                       ((type->kind == 'i' || type->kind == 'u') && type->elsize == 8);
    if (PyArray_NDIM(array) != 1 || PyArray_DIM(array, 0) != rows || !known || !PyArray_ISALIGNED(array) ||
        PyArray_ISBYTESWAPPED(array)) {
        PyErr_SetString(PyExc_ValueError,
                        "an echoed column must be one-dimensional float32, float64, int64, uint64 or str"
                        " in native order, with a value for every row");
        return false;
    }
    column.data = static_cast<const char*>(PyArray_DATA(array));
    column.stride = PyArray_STRIDE(array, 0);
    column.kind = type->kind;
    column.item_size = static_cast<int>(type->elsize);
    return true;
}

// Room for the three echoed numbers of a row.
constexpr std::size_t echo_capacity = std::size_t{input_count} * 48;

struct BytesPart {
    std::string bytes;
    npy_intp first_bad_row = -1;
    veldran_status bad_status = VELDRAN_OK;
};

// A row's CSV line: the inputs as echoed, then each column's text, split by
// commas, ended by CR LF.
void write_bytes_row(BytesPart& part, const std::array<EchoColumn, input_count>& echo, npy_intp row,
                     const RowFiller& filler)
{
    std::array<char, echo_capacity> text{};
    char* out = text.data();
    for (int i = 0; i < input_count; ++i) {
        if (i > 0) {
            *out++ = ',';
        }
        if (echo[i].kind == 'O') {
            // A text of any length goes straight to the part.
            part.bytes.append(text.data(), out);
            part.bytes.append(echo[i].texts[static_cast<std::size_t>(row)]);
            out = text.data();
        } else {
            out = echo_text(out, echo[i], row);
        }
    }
    part.bytes.append(text.data(), out);
    const char* at = filler.texts();
    for (std::size_t column = 0; column < filler.row().column_count; ++column) {
        const std::size_t length = std::strlen(at);
        part.bytes += ',';
        part.bytes.append(at, length);
        at += length + 1;
    }
    part.bytes += "\r\n";
}

// The parts after the header, as one bytes object; the copy is made
// without the interpreter's lock.
PyObject* joined_bytes(const char* header, Py_ssize_t header_size, const std::vector<BytesPart>& parts)
{
    Py_ssize_t total = header_size;
    for (const BytesPart& part : parts) {
        total += static_cast<Py_ssize_t>(part.bytes.size());
    }
    PyObject* bytes = PyBytes_FromStringAndSize(nullptr, total);
    if (bytes == nullptr) {
        return nullptr;
    }
    char* out = PyBytes_AS_STRING(bytes);
    Py_BEGIN_ALLOW_THREADS out = std::copy(header, header + header_size, out);
    for (const BytesPart& part : parts) {
        out = std::copy(part.bytes.begin(), part.bytes.end(), out);
    }
    Py_END_ALLOW_THREADS return bytes;
}

// Arguments: those of compute, the three columns as they are echoed, and
// the header's bytes. Returns (bytes, first_bad_row, status) as
// table_figures does, bytes None when a row is refused.
PyObject* table_bytes(PyObject* /*module*/, PyObject* args)
{
    PyObject* t = nullptr;
    PyObject* p = nullptr;
    PyObject* g = nullptr;
    PyObject* threads = nullptr;
    int temperature_unit = VELDRAN_DEG_F;
    int pressure_unit = VELDRAN_PSIA;
    double atmosphere = 0;
    PyObject* references = nullptr;
    PyObject* options = Py_None;
    PyObject* echo_t = nullptr;
    PyObject* echo_p = nullptr;
    PyObject* echo_g = nullptr;
    const char* header = nullptr;
    Py_ssize_t header_size = 0;
    Call call;
    if (!PyArg_ParseTuple(args, "OOOOiidOOOOy#|O:table_bytes", &t, &p, &g, &threads, &temperature_unit, &pressure_unit,
                          &atmosphere, &references, &echo_t, &echo_p, &echo_g, &header, &header_size, &options) ||
        !take_call(t, p, g, threads, temperature_unit, pressure_unit, atmosphere, references, options, call)) {
        return nullptr;
    }
    const Broadcast& b = call.inputs.shape;
    if (b.ndim != 1) {
        PyErr_Format(PyExc_ValueError, "a table's columns must be one-dimensional, not of %d dimensions", b.ndim);
        return nullptr;
    }
    const std::array<PyObject*, input_count> echo_objects = {echo_t, echo_p, echo_g};
    std::array<EchoColumn, input_count> echo{};
    for (int i = 0; i < input_count; ++i) {
        if (!take_echo_column(echo_objects[i], b.size, echo[i])) {
            return nullptr;
        }
    }
    std::vector<BytesPart> parts(static_cast<std::size_t>(chunk_count(b.size)));
    auto work = [&](npy_intp chunk, npy_intp begin, npy_intp end) {
        BytesPart& part = parts[static_cast<std::size_t>(chunk)];
        part.bytes.reserve(static_cast<std::size_t>(end - begin) * (24 + 8 * row_column_count(call.settings)));
        RowFiller filler(call.settings);
        for_each_element(b, begin, end, [&](npy_intp row, const double* inputs) {
            const veldran_status status = filler.fill(inputs);
            if (!has_figures(status)) {
                note_bad_row(part.first_bad_row, part.bad_status, row, status);
                return;
            }
            write_bytes_row(part, echo, row, filler);
        });
    };
    if (!run_in_chunks(b.size, call.threads, work)) {
        return nullptr;
    }
    for (const BytesPart& part : parts) {
        if (part.first_bad_row >= 0) {
            return Py_BuildValue("(Oni)", Py_None, static_cast<Py_ssize_t>(part.first_bad_row),
                                 static_cast<int>(part.bad_status));
        }
    }
    Owned bytes(joined_bytes(header, header_size, parts));
    if (!bytes) {
        return nullptr;
    }
    return Py_BuildValue("(Oni)", bytes.get(), static_cast<Py_ssize_t>(-1), static_cast<int>(VELDRAN_OK));
}

// ---------------------------------------------------------------------------

// (status, input, component, temperature_unit, pressure_unit, percent,
// by_unit): what a column's name gives, by the library's header rule.
PyObject* read_input_name(PyObject* /*module*/, PyObject* argument)
{
    const char* name = PyUnicode_AsUTF8(argument);
    if (name == nullptr) {
        return nullptr;
    }
    veldran_input_name read{};
    const veldran_status status = veldran_read_input_name(name, &read);
    return Py_BuildValue("(iiiiiii)", static_cast<int>(status), read.input, read.component, read.temperature_unit,
                         read.pressure_unit, read.percent, read.by_unit);
}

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

// (unit, standard atmosphere, whether it is gauge): a pressure unit from its
// name, or None.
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
    const bool gauge = unit == VELDRAN_PSIG || unit == VELDRAN_BARG;
    return Py_BuildValue("(idO)", static_cast<int>(unit), veldran_standard_atmosphere(unit),
                         gauge ? Py_True : Py_False);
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
     "compute(temperature, pressure, gravity, threads, temperature_unit, pressure_unit, atmosphere, references"
     "[, options]) "
     "-> ((each column's values, None for the note), has_rule)"},
    {"table_figures", guarded<table_figures>, METH_VARARGS,
     "table_figures(temperature, pressure, gravity, threads, temperature_unit, pressure_unit, atmosphere, "
     "references[, options]) -> (columns, bad_row, status)"},
    {"table_bytes", guarded<table_bytes>, METH_VARARGS,
     "table_bytes(temperature, pressure, gravity, threads, temperature_unit, pressure_unit, atmosphere, "
     "references, echo_t, echo_p, echo_g, header[, options]) -> (bytes, bad_row, status)"},
    {"column_names", guarded<column_names>, METH_VARARGS,
     "column_names(temperature_unit, pressure_unit, atmosphere, references[, options]) -> tuple of str"},
    {"report", guarded<report>, METH_VARARGS,
     "report(temperature, temperature_unit, pressure, pressure_unit, atmosphere, gravity) -> (str or None, status)"},
    {"temperature_unit", guarded<temperature_unit>, METH_VARARGS, "temperature_unit(name) -> int or None"},
    {"pressure_unit", guarded<pressure_unit>, METH_VARARGS,
     "pressure_unit(name) -> (int, standard atmosphere, gauge) or None"},
    {"status_text", guarded<status_text>, METH_O, "status_text(status) -> str"},
    {"read_input_name", guarded<read_input_name>, METH_O,
     "read_input_name(name) -> (status, input, component, temperature_unit, pressure_unit, percent, by_unit)"},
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
