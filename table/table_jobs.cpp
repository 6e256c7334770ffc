#include "table/table_jobs.h"

TableJobs::TableJobs(int workers, const TableSettings& settings, GiveOut give_out, void* context)
    : settings_(settings), give_out_(give_out), context_(context)
{
    // Two blocks a worker keeps each one busy while the last ones are given
    // out; two more let the reader fill one ahead.
    slots_.resize(2 * static_cast<std::size_t>(workers) + 2);
    for (JobSlot& slot : slots_) {
        slot.data.reset(new char[job_block_capacity]);
    }
    for (int i = 0; i < workers; ++i) {
        workers_.emplace_back([this] { work(); });
    }
}

TableJobs::~TableJobs()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    work_ready_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

void TableJobs::work()
{
    // Each worker its own strict reader for the lines the fast path leaves.
    const auto strict = std::make_unique<TableReader>();
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        work_ready_.wait(lock, [this] { return stopping_ || taken_ < submitted_; });
        if (taken_ == submitted_) {
            return;  // stopping, and nothing left
        }
        JobSlot& slot = slots_[taken_++ % slots_.size()];
        lock.unlock();
        read_block(slot.data.get(), slot.size, slot.at_end, {settings_, slot.cases, slot.layout.get()}, *strict,
                   slot.result);
        lock.lock();
        slot.done = true;
        work_done_.notify_all();
    }
}

// The block at the front, once it is done; the reading thread alone
// touches it from here on, until it is submitted again.
void TableJobs::give_out_front()
{
    JobSlot& slot = slots_[given_out_ % slots_.size()];
    {
        std::unique_lock<std::mutex> lock(mutex_);
        work_done_.wait(lock, [&slot] { return slot.done; });
    }
    give_out_(context_, slot);
    ++given_out_;
}

JobSlot& TableJobs::free_slot()
{
    while (submitted_ - given_out_ == slots_.size()) {
        give_out_front();
    }
    return slots_[submitted_ % slots_.size()];
}

void TableJobs::submit()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        slots_[submitted_ % slots_.size()].done = false;
        ++submitted_;
    }
    work_ready_.notify_one();
}

void TableJobs::give_out_finished()
{
    for (;;) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (given_out_ == submitted_ || !slots_[given_out_ % slots_.size()].done) {
                return;
            }
        }
        give_out_front();
    }
}

void TableJobs::give_out_all()
{
    while (given_out_ < submitted_) {
        give_out_front();
    }
}
