// Table mode on several threads. The source is cut into blocks at line
// ends; each block is read and turned into rows by whichever worker is
// free, and the blocks are given out (rows written, messages numbered) in
// input order by the thread that reads, so the bytes, the messages and the
// exit status are the same for any number of workers. At most a few blocks
// per worker are held at once, whatever the size of the input.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "table/table_block.h"

// Bytes of input in one block.
constexpr std::size_t job_block_capacity = std::size_t{1} << 17;
static_assert(job_block_capacity <= longest_block_line);

// Slots are written by different workers at once (a block's row count and
// length after each row), so no two share a cache line, nor the pair of
// lines that x86 CPUs fetch together: with 2 workers the rows cost 40% more
// CPU time than on one thread until the slots were kept apart.
constexpr std::size_t job_slot_alignment = 128;

struct alignas(job_slot_alignment) JobSlot {
    // The case settings in force when the block was submitted: a source's
    // header may have set its units since the workers started.
    CaseSettings cases;
    // And the layout of its rows, when the header named its fields.
    std::shared_ptr<const InputLayout> layout;
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
    bool at_end = false;
    BlockResult result;
    bool done = false;
};

class TableJobs {
public:
    // What the reading thread does with each finished block, in order.
    using GiveOut = void (*)(void* context, const JobSlot& slot);

    // settings outlives the jobs.
    TableJobs(int workers, const TableSettings& settings, GiveOut give_out, void* context);
    ~TableJobs();
    TableJobs(const TableJobs&) = delete;
    TableJobs& operator=(const TableJobs&) = delete;

    // The slot to fill next, once the oldest blocks have been given out
    // if every slot is taken.
    JobSlot& free_slot();
    // Hands the slot that free_slot returned to the workers.
    void submit();
    // Gives out the finished blocks at the front, without waiting.
    void give_out_finished();
    // Waits for every submitted block and gives them all out.
    void give_out_all();

private:
    void work();
    void give_out_front();

    const TableSettings& settings_;
    GiveOut give_out_;
    void* context_;
    std::vector<JobSlot> slots_;
    // Blocks are counted from the start: given out < taken by workers <= submitted.
    std::size_t given_out_ = 0;
    std::size_t taken_ = 0;
    std::size_t submitted_ = 0;
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable work_ready_;
    std::condition_variable work_done_;
    std::vector<std::thread> workers_;
};
