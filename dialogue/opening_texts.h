// The texts of the two opening pages, written character for character: each
// carries its own indentation and newlines, except the title, which
// print_centered places. No line may reach column 80, or it would wrap onto
// the next row and push the page off its row plan.
#pragma once

// The monogram V Z F (veldran, Z factor): three letters 11 columns wide and
// 6 rows high, 6 columns apart, each row 16 spaces, 45 drawing columns and a
// newline. The spaces after the F's stems belong to the row.
inline constexpr const char* logo_rows[] = {
    "                ***     ***      ***********      ***********\n",
    "                ***     ***      ***********      ***********\n",
    "                  *** ***             ***         ***        \n",
    "                  *** ***           ***           ********   \n",
    "                    ***          ***********      ********   \n",
    "                    ***          ***********      ***        \n",
};

// The Z factor's other name: the gas deviation factor.
inline constexpr const char* logo_caption = "                              D E V I A T I O N\n\n";

inline constexpr const char* logo_notice = "                    Copyright 2026 -- All rights reserved.";

inline constexpr const char* logo_prompt = "\n     Enter any key ";

inline constexpr const char* title = "VELDRAN";

inline constexpr const char* title_notice = "             (c) 2026 by The veldran project.  All rights reserved.";

// The terms are the project's licence, BSD 2-Clause (the file LICENSE), in
// short. Three paragraphs of 2, 5 and 9 lines fill rows 5 to 22 exactly.
inline constexpr const char* terms_acceptance[] = {
    "\n       By using this software you accept the terms on this screen. They are",
    "\n       those of the BSD 2-Clause licence, given in full in the file LICENSE.",
};

inline constexpr const char* terms_copying[] = {
    "\n       You may use and pass on this software in source and binary form,",
    "\n       with or without changes, on two conditions. Every copy of the source",
    "\n       must keep the copyright notice above, these conditions and the",
    "\n       disclaimer below. Every binary copy must repeat them in its",
    "\n       documentation or other material that comes with it.",
};

inline constexpr const char* terms_disclaimer[] = {
    "\n       This software is provided by its copyright holders and contributors",
    "\n       \"as is\", and they disclaim all warranties, express or implied, among",
    "\n       them the implied warranties of merchantability and of fitness for a",
    "\n       particular purpose. In no event shall they be liable for any direct,",
    "\n       indirect, incidental, special, exemplary or consequential damages",
    "\n       (such as substitute goods or services, loss of use, data or profits,",
    "\n       or business interruption), however caused and on any theory of",
    "\n       liability, in contract, strict liability or tort (negligence or",
    "\n       otherwise), arising from its use, even if told such damage may occur.",
};
