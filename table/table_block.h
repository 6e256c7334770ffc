// A block of whole lines of one source, read and turned into rows apart
// from the rest of the source: its rows, and its messages numbered from the
// block's own first line, so that blocks can be read on different threads
// and put back together in input order. The header rule needs to know
// whether the source had any content before the block; the block says what
// it found, and whoever puts the blocks in order decides.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "case_text/case_settings.h"
#include "table/csv_writer.h"
#include "table/input_layout.h"
#include "table/table_reader.h"
#include "table/table_settings.h"

// What a block's rows are made with: the run's settings, and the case
// settings in force, which are the settings' own but for the units a
// source's header named.
struct BlockSettings {
    const TableSettings& table;
    const CaseSettings& cases;
    // The source's layout when its header named its fields; nullptr for
    // today's three fields by position.
    const InputLayout* layout = nullptr;
};

// The longest line a block holds; a longer one is read as a long line.
constexpr std::size_t longest_block_line = std::size_t{1} << 17;

struct BlockMessage {
    long line;  // counted from 1 at the block's first line
    std::size_t offset;
    std::size_t length;
};

// A block's output stays within about block_output_limit bytes; a block
// whose rows would need more is read only in part (see consumed).
constexpr std::size_t block_output_limit = std::size_t{1} << 20;

struct BlockResult {
    std::unique_ptr<char[]> rows;
    std::size_t rows_length = 0;
    std::vector<char> reasons;  // the messages' texts, after "FILE:LINE: "
    std::vector<BlockMessage> messages;
    long lines = 0;                 // lines ended in the part read
    bool has_content = false;       // a line that is neither blank nor a comment
    bool header_candidate = false;  // the first such line has no number; messages[0] is about it
    std::size_t consumed = 0;       // bytes read: all of them, or up to a line end when the output is full
    // Room a row read by name is split and read in, kept from row to row.
    std::vector<RowField> row_fields;
    std::vector<CsvField> out_fields;
    std::string contents[case_input_count];
    // A component column's field, read for a row's gas analysis.
    std::string component_content;
    CsvField input_texts[case_input_count];
};

// Reads [data, data + size): whole lines, each ended by LF, except that at
// the end of a source (at_end) the last may have no line end. strict is the
// reader for lines the fast path leaves; its state between lines does not
// matter.
void read_block(const char* data, std::size_t size, bool at_end, const BlockSettings& settings, TableReader& strict,
                BlockResult& result);

// For a line too long for any block, fed to the strict reader in pieces:
// its lines are added to result as read_block adds them.
void take_strict_line(const TableLine& line, const BlockSettings& settings, BlockResult& result);
void clear_block(BlockResult& result);
