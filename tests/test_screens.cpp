// The opening screens' texts against their fixed layout, and print_centered
// through the real console output.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "dialogue/opening_screens.h"
#include "dialogue/opening_texts.h"

namespace {

// What print_centered sends to standard output, caught in a temporary file.
std::string centered(const std::string& text)
{
    console_flush();
    std::fflush(stdout);
    std::FILE* file = std::tmpfile();
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(::fileno(file), STDOUT_FILENO);
    print_centered(text.c_str());
    console_flush();
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    std::rewind(file);
    std::string written;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        written += static_cast<char>(c);
    }
    std::fclose(file);
    return written;
}

TEST(PrintCentered, SpacesAreHalfOf78LessTheLengthTruncated)
{
    const struct {
        std::size_t length;
        std::size_t spaces;
    } cases[] = {{0, 39}, {1, 38}, {7, 35}, {76, 1}, {77, 0}, {78, 0}, {79, 0}};
    for (const auto& c : cases) {
        const std::string text(c.length, 'x');
        EXPECT_EQ(centered(text), std::string(c.spaces, ' ') + text) << c.length << " characters";
    }
    EXPECT_EQ(centered(title), std::string(35, ' ') + "VELDRAN");
}

TEST(PrintCentered, WritesTheTextUnconverted)
{
    EXPECT_EQ(centered("%d%s%%"), std::string(36, ' ') + "%d%s%%");
}

bool only_spaces(const std::string& row, std::size_t first, std::size_t last)
{
    return row.find_first_not_of(' ', first) > last;
}

TEST(Logo, SixRowsOf62CharactersWithThreeLettersInTheirBoxes)
{
    ASSERT_EQ(std::size(logo_rows), 6U);
    for (const std::string row : logo_rows) {
        ASSERT_EQ(row.size(), 62U) << row;
        EXPECT_EQ(row.back(), '\n');
        EXPECT_EQ(row.find_first_not_of(" *"), 61U) << "only spaces and asterisks draw: " << row;
        EXPECT_TRUE(only_spaces(row, 0, 15)) << row;
        EXPECT_TRUE(only_spaces(row, 27, 32)) << row;
        EXPECT_TRUE(only_spaces(row, 44, 49)) << row;
    }
    // Each letter fills its 11 by 6 box: ink in its first and last column and
    // in its top and bottom row.
    for (const std::size_t left : {16U, 33U, 50U}) {
        const std::size_t right = left + 10;
        bool left_inked = false;
        bool right_inked = false;
        for (const std::string row : logo_rows) {
            left_inked = left_inked || row[left] == '*';
            right_inked = right_inked || row[right] == '*';
        }
        EXPECT_TRUE(left_inked) << "column " << left;
        EXPECT_TRUE(right_inked) << "column " << right;
        EXPECT_FALSE(only_spaces(logo_rows[0], left, right)) << "top row, letter at " << left;
        EXPECT_FALSE(only_spaces(logo_rows[5], left, right)) << "bottom row, letter at " << left;
    }
}

TEST(Caption, NineCapitalsLetterSpacedAfter30Spaces)
{
    const std::string caption = logo_caption;
    ASSERT_EQ(caption.size(), 30U + 17U + 2U);
    EXPECT_TRUE(only_spaces(caption, 0, 29));
    EXPECT_EQ(caption.substr(47), "\n\n");
    for (std::size_t i = 0; i < 17; ++i) {
        const char c = caption[30 + i];
        EXPECT_TRUE(i % 2 == 0 ? std::isupper(static_cast<unsigned char>(c)) != 0 : c == ' ') << i;
    }
}

TEST(RightsNotices, LengthsIndentsAndWording)
{
    const struct {
        std::string notice;
        std::size_t indent;
        std::size_t length;
    } cases[] = {{logo_notice, 20, 38}, {title_notice, 13, 54}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.notice.size(), c.indent + c.length) << c.notice;
        EXPECT_TRUE(only_spaces(c.notice, 0, c.indent - 1)) << c.notice;
        EXPECT_NE(c.notice[c.indent], ' ') << c.notice;
        EXPECT_NE(c.notice.find("2026"), std::string::npos) << c.notice;
        EXPECT_NE(c.notice.find("All rights reserved."), std::string::npos) << c.notice;
    }
    // The holder named in LICENSE.
    EXPECT_NE(std::string(title_notice).find("The veldran project"), std::string::npos);
}

template <std::size_t line_count>
std::vector<std::string> lines_of(const char* const (&lines)[line_count])
{
    return {std::begin(lines), std::end(lines)};
}

TEST(Terms, ParagraphsOf2And5And9LinesOfAtMost70Characters)
{
    const std::vector<std::string> paragraphs[] = {lines_of(terms_acceptance), lines_of(terms_copying),
                                                   lines_of(terms_disclaimer)};
    const std::size_t line_counts[] = {2, 5, 9};
    for (std::size_t p = 0; p < 3; ++p) {
        EXPECT_EQ(paragraphs[p].size(), line_counts[p]) << "paragraph " << p + 1;
        for (const std::string& line : paragraphs[p]) {
            EXPECT_EQ(line.substr(0, 8), "\n       ") << line;
            EXPECT_NE(line[8], ' ') << line;
            EXPECT_LE(line.size() - 8, 70U) << line;
            EXPECT_EQ(line.find('\n', 1), std::string::npos) << line;
        }
    }
}

// A line that reached column 80 would wrap and push every later row down.
TEST(OpeningTexts, NoLineReachesColumn80)
{
    std::vector<std::string> texts(std::begin(logo_rows), std::end(logo_rows));
    texts.insert(texts.end(), {logo_caption, logo_notice, logo_prompt, title_notice, centered(title)});
    for (const auto& paragraph : {lines_of(terms_acceptance), lines_of(terms_copying), lines_of(terms_disclaimer)}) {
        texts.insert(texts.end(), paragraph.begin(), paragraph.end());
    }
    // 80 characters on a row would already move the cursor to the next one.
    for (const std::string& text : texts) {
        std::size_t row_length = 0;
        for (const char c : text) {
            row_length = c == '\n' ? 0 : row_length + 1;
            EXPECT_LT(row_length, 80U) << text;
        }
    }
}

}  // namespace
