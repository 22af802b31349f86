// PDF files made by Qt's PDF writer, joined page after page into one PDF as they come: a long job is
// written in pieces on several threads and the pieces are joined in their order. Every piece keeps its
// own fonts (embedded as the writer embedded them), so the joined file shows the same texts page by page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class QIODevice;

namespace quelvar::report {

class TPdfJoiner {
public:
  // Writes the joined file to `out`, from its current place.
  explicit TPdfJoiner(QIODevice& out);

  // Adds the pages of a PDF that QPdfWriter made. Throws std::runtime_error when the file is not laid out
  // as the writer lays its files out (a table of objects, "1 0 obj" the document's information, "2 0 obj"
  // its catalog and "3 0 obj" its page tree).
  void Append(std::string_view pdf);
  // Writes the page tree, the catalog and the table of objects. Nothing may be appended after.
  void Finish();

  int PageCount() const { return static_cast<int>(FKids.size()); }

private:
  void Write(std::string_view bytes);

  QIODevice& FOut;
  long long FPosition = 0;
  std::vector<long long> FOffsets;  // of each object written, by its number; -1 none yet
  std::vector<long long> FKids;     // the pages, by their new object numbers
  std::string FProcSet;             // the page tree's /ProcSet entry, of the first piece
  long long FShift = 0;             // what the next piece adds to its object numbers from 4 on
  bool FStarted = false;
};

}  // namespace quelvar::report
