// Copyright (C) 2026 The ziridavi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What LilyPond engraved, read back from the PDF itself: the music glyphs
// by their names in the embedded Emmentaler font (accidentals.sharp,
// clefs.G, ...), the text, the beams and the ties, as mutool's trace of
// the page draws them.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace zd::testing {

struct EngravedGlyph {
  std::string font;
  std::string name;
  double x = 0;
  double y = 0;  // upwards, as PDF counts
};

// A number set in text, such as a bar number: its digits and where the
// first one stands.
struct EngravedNumber {
  int value = 0;
  double x = 0;
  double y = 0;
};

class EngravedPdf {
 public:
  // Traces `pdf` with mutool into `trace` (a file path); fails the test
  // when mutool does not run.
  EngravedPdf(const std::string& pdf, const std::string& trace) {
    const std::string command = "mutool trace '" + pdf + "' > '" + trace + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "mutool (Debian mupdf-tools) failed";
    std::ifstream in(trace);
    text_.assign(std::istreambuf_iterator<char>(in), {});
    Parse();
  }

  int Count(const std::string& glyph) const {
    return static_cast<int>(std::count_if(glyphs_.begin(), glyphs_.end(),
                                          [&](const EngravedGlyph& g) { return g.name == glyph; }));
  }
  std::vector<EngravedGlyph> All(const std::string& glyph) const {
    std::vector<EngravedGlyph> found;
    for (const EngravedGlyph& g : glyphs_) {
      if (g.name == glyph) found.push_back(g);
    }
    return found;
  }
  const std::vector<EngravedNumber>& Numbers() const { return numbers_; }
  // Beams are black four-cornered shapes wider than high; stems are
  // narrow and upright, staff and ledger lines are stroked, ties curved.
  int Beams() const { return beams_; }
  // Ties (and slurs, which the songs here do not have) are filled curves.
  int Curves() const { return curves_; }
  const std::string& Trace() const { return text_; }

 private:
  static double Attribute(const std::string& line, const std::string& name) {
    const std::size_t at = line.find(" " + name + "=\"");
    return at == std::string::npos ? 0 : std::atof(line.c_str() + at + name.size() + 3);
  }
  static std::string TextAttribute(const std::string& line, const std::string& name) {
    const std::size_t at = line.find(" " + name + "=\"");
    if (at == std::string::npos) return "";
    const std::size_t start = at + name.size() + 3;
    return line.substr(start, line.find('"', start) - start);
  }

  void Parse() {
    static const std::vector<std::string> kDigits = {"zero", "one", "two",   "three", "four",
                                                     "five", "six", "seven", "eight", "nine"};
    std::string font;
    bool inFill = false;
    int points = 0;
    bool curved = false;
    bool white = false;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    EngravedNumber number;
    bool inNumber = false;
    const auto endNumber = [&] {
      if (inNumber) numbers_.push_back(number);
      inNumber = false;
    };
    std::size_t start = 0;
    while (start < text_.size()) {
      std::size_t end = text_.find('\n', start);
      if (end == std::string::npos) end = text_.size();
      const std::string line = text_.substr(start, end - start);
      start = end + 1;
      if (line.find("<span font=") != std::string::npos) {
        endNumber();
        font = TextAttribute(line, "font");
      } else if (line.find("<g ") != std::string::npos) {
        const EngravedGlyph g{font, TextAttribute(line, "glyph"), Attribute(line, "x"),
                              Attribute(line, "y")};
        glyphs_.push_back(g);
        const auto digit = std::find(kDigits.begin(), kDigits.end(), g.name);
        if (digit == kDigits.end()) {
          endNumber();
        } else {
          if (!inNumber) number = {0, g.x, g.y};
          number.value = number.value * 10 + static_cast<int>(digit - kDigits.begin());
          inNumber = true;
        }
      } else if (line.find("</span>") != std::string::npos) {
        endNumber();
      } else if (line.find("<fill_path") != std::string::npos) {
        inFill = true;
        // White boxes behind the tablature's numbers are no beams.
        white = line.find(" color=\"1 1 1\"") != std::string::npos;
        points = 0;
        curved = false;
      } else if (inFill && (line.find("<moveto") != std::string::npos ||
                            line.find("<lineto") != std::string::npos)) {
        const double x = Attribute(line, "x");
        const double y = Attribute(line, "y");
        if (points == 0) {
          minX = maxX = x;
          minY = maxY = y;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        ++points;
      } else if (inFill && line.find("<curveto") != std::string::npos) {
        curved = true;
      } else if (line.find("</fill_path>") != std::string::npos) {
        inFill = false;
        if (!white && curved) {
          ++curves_;
        } else if (!white && points == 4 && maxX - minX > maxY - minY) {
          ++beams_;
        }
      }
    }
  }

  std::string text_;
  std::vector<EngravedGlyph> glyphs_;
  std::vector<EngravedNumber> numbers_;
  int beams_ = 0;
  int curves_ = 0;
};

// The numbers of a tablature staff: those right of its clef and level with
// it, in columns by their x (one column per chord), with the y of the
// highest of them and the distance between two lines of the staff.
struct TabNumbers {
  std::map<long, std::vector<EngravedNumber>> columns;
  double top = -1e9;
  double spacing = 1e9;
};
inline TabNumbers TabNumbersOf(const EngravedPdf& pdf, const EngravedGlyph& clef) {
  TabNumbers tab;
  for (const EngravedNumber& n : pdf.Numbers()) {
    if (n.x > clef.x + 5 && std::abs(n.y - clef.y) < 25) tab.columns[std::lround(n.x)].push_back(n);
  }
  for (const auto& [x, numbers] : tab.columns) {
    for (const EngravedNumber& a : numbers) {
      tab.top = std::max(tab.top, a.y);
      for (const EngravedNumber& b : numbers) {
        if (a.y - b.y > 1) tab.spacing = std::min(tab.spacing, a.y - b.y);
      }
    }
  }
  return tab;
}

}  // namespace zd::testing
