/*
 * Joins PDFs made by QPdfWriter into one output. Append reads each piece's table of objects and
 * copies its objects from 4 on, renumbered by the count that earlier pieces added. It keeps object
 * 1 of the first piece only and gathers the page references of each object 3. Finish then writes a
 * single page tree as object 3, a catalog as object 2, the table and the trailer. FPosition counts
 * the bytes written, so offsets are known without seeking; Append must run at least once before
 * Finish.
 */
#include "report/pdfjoin.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include <QIODevice>

namespace quelvar::report {
namespace {

[[noreturn]] void Malformed(const char* what) {
  throw std::runtime_error(std::string("TPdfJoiner: arquivo PDF inesperado (") + what + ")");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Anything but a letter, a digit, '.', '-' or '+' bounds a number, so the 12 in "a12" or "1.12"
// never starts a reference.
bool IsDelimiter(char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '+'; }

void SkipSpace(std::string_view s, size_t& i) {
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
}

// Reads unsigned decimal digits after blanks; throws when no digit comes.
long long Number(std::string_view s, size_t& i) {
  SkipSpace(s, i);
  if (i >= s.size() || !IsDigit(s[i])) Malformed("número esperado");
  long long n = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i) n = n * 10 + (s[i] - '0');
  return n;
}

// Calls `ref(number)` for each "N 0 R" of `text` and `other(bytes)` for what lies between them.
template <class Ref, class Other>
void Scan(std::string_view text, Ref ref, Other other) {
  // Start of the bytes not yet handed to other.
  size_t copied = 0;
  for (size_t i = 0; i < text.size();) {
    if (!IsDigit(text[i]) || (i > 0 && !IsDelimiter(text[i - 1]))) {
      ++i;
      continue;
    }
    size_t j = i;
    long long n = 0;
    for (; j < text.size() && IsDigit(text[j]); ++j) n = n * 10 + (text[j] - '0');
    // A number followed by " 0 R" and then a delimiter or the end: "/Parent 3 0 R>>" gives 3, "3 0
    // Rx" gives nothing.
    if (text.substr(j, 4) == " 0 R" && (j + 4 == text.size() || IsDelimiter(text[j + 4]))) {
      other(text.substr(copied, i - copied));
      ref(n);
      i = copied = j + 4;
    } else {
      i = j;
    }
  }
  // The tail always goes to other, even when empty.
  other(text.substr(copied));
}

std::string Ref(long long n) { return std::to_string(n) + " 0 R"; }

}  // namespace

TPdfJoiner::TPdfJoiner(QIODevice& out) : FOut(out) {}

void TPdfJoiner::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  FOut.write(bytes.data(), static_cast<qint64>(bytes.size()));
  FPosition += static_cast<long long>(bytes.size());
}

void TPdfJoiner::Append(std::string_view pdf) {
  // The table of objects: where each one starts.
  const size_t start = pdf.rfind("startxref");
  if (start == std::string_view::npos) Malformed("sem startxref");
  // Skips the nine letters of "startxref" to reach the table's offset.
  size_t i = start + 9;
  const long long xref = Number(pdf, i);
  if (xref < 0 || static_cast<size_t>(xref) >= pdf.size() || pdf.substr(xref, 4) != "xref") Malformed("sem xref");
  i = static_cast<size_t>(xref) + 4;
  // One subsection starting at object 0 is read; fewer than four entries cannot hold objects 1 to
  // 3.
  if (Number(pdf, i) != 0) Malformed("tabela de objetos");
  const long long size = Number(pdf, i);
  if (size < 4) Malformed("objetos de menos");
  std::vector<std::pair<long long, long long>> objects;  // offset, number
  for (long long k = 0; k < size; ++k) {
    // Each entry is an offset, a generation (read and dropped) and a letter; only 'n' entries,
    // objects in use, are kept with their number.
    const long long offset = Number(pdf, i);
    Number(pdf, i);
    SkipSpace(pdf, i);
    if (i >= pdf.size()) Malformed("tabela de objetos");
    if (pdf[i++] == 'n') {
      if (offset >= xref) Malformed("objeto fora do arquivo");
      objects.emplace_back(offset, k);
    }
  }
  // Sorted by offset, each object's text runs to the next object's start, and the last one's to
  // the table.
  std::sort(objects.begin(), objects.end());
  if (objects.empty()) Malformed("sem objetos");

  // Object 3 keeps its number, since one page tree replaces all of them; 4..size−1 are shifted, so
  // with FShift 6 object 5 becomes 11; 0, 1, 2 or numbers past the table throw.
  auto mapped = [&](long long n) {
    if (n == 3) return n;
    if (n < 4 || n >= size) Malformed("referência inesperada");
    return n + FShift;
  };
  // The bytes before the first object (the file header) go out once.
  if (!FStarted) Write(pdf.substr(0, static_cast<size_t>(objects.front().first)));
  bool catalog = false, pages = false;
  for (size_t o = 0; o < objects.size(); ++o) {
    const auto [offset, number] = objects[o];
    const long long end = o + 1 < objects.size() ? objects[o + 1].first : xref;
    std::string_view text = pdf.substr(static_cast<size_t>(offset), static_cast<size_t>(end - offset));
    const std::string head = std::to_string(number) + " 0 obj";
    // Each object must open with the number the table gave it.
    if (text.substr(0, head.size()) != head) Malformed("objeto fora do lugar");
    text.remove_prefix(head.size());
    // Only the first piece's information is kept, at its own number 1.
    if (number == 1) {
      // The document's information, of the first piece.
      if (!FStarted) {
        if (FOffsets.size() < 2) FOffsets.resize(2, -1);
        FOffsets[1] = FPosition;
        Write(head);
        Write(text);
      }
    } else if (number == 2) {
      // The catalog is only checked; Finish writes its own.
      catalog = text.find("/Type /Catalog") != std::string_view::npos;
    } else if (number == 3) {
      pages = text.find("/Type /Pages") != std::string_view::npos;
      const size_t kids = text.find("/Kids");
      const size_t close = text.find(']', kids);
      if (kids == std::string_view::npos || close == std::string_view::npos) Malformed("páginas");
      // Page references go in the pieces' order, mapped like the other references.
      Scan(text.substr(kids, close - kids), [&](long long n) { FKids.push_back(mapped(n)); }, [](std::string_view) {});
      if (!FStarted) {
        const size_t procSet = text.find("/ProcSet");
        // The /ProcSet entry is kept up to the end of its line.
        if (procSet != std::string_view::npos) FProcSet = std::string(text.substr(procSet, text.find('\n', procSet) - procSet));
      }
    } else {
      const long long now = mapped(number);
      if (static_cast<long long>(FOffsets.size()) <= now) FOffsets.resize(now + 1, -1);
      FOffsets[now] = FPosition;
      Write(std::to_string(now) + " 0 obj");
      // The references are renumbered in the dictionary; a stream's bytes go as they are.
      const size_t stream = text.find(">>\nstream\n");
      const size_t body = stream == std::string_view::npos ? text.size() : stream;
      Scan(text.substr(0, body), [&](long long n) { Write(Ref(mapped(n))); }, [&](std::string_view s) { Write(s); });
      Write(text.substr(body));
    }
  }
  if (!catalog || !pages) Malformed("sem catálogo ou páginas");
  // A piece with 10 entries wrote objects 4 to 9, so the next piece's object 4 becomes 10.
  FShift += size - 4;
  FStarted = true;
}

void TPdfJoiner::Finish() {
  if (!FStarted) throw std::logic_error("TPdfJoiner: nenhum arquivo");
  if (FOffsets.size() < 4) FOffsets.resize(4, -1);
  FOffsets[3] = FPosition;
  // The page tree comes last so it can list the pages of every piece; /Count is their number.
  Write("3 0 obj\n<<\n/Type /Pages\n/Kids \n[\n");
  for (long long kid : FKids) Write(Ref(kid) + "\n");
  Write("]\n/Count " + std::to_string(FKids.size()) + "\n");
  if (!FProcSet.empty()) Write(FProcSet + "\n");
  Write(">>\nendobj\n");
  FOffsets[2] = FPosition;
  Write("2 0 obj\n<<\n/Type /Catalog\n/Pages 3 0 R\n>>\nendobj\n");
  const long long xref = FPosition;
  // Entry 0 heads the free list; numbers that were never written get free entries too.
  std::string table = "xref\n0 " + std::to_string(FOffsets.size()) + "\n0000000000 65535 f \n";
  char entry[32];
  for (size_t k = 1; k < FOffsets.size(); ++k) {
    if (FOffsets[k] < 0) std::snprintf(entry, sizeof entry, "0000000000 65535 f \n");
    else std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", FOffsets[k]);
    table += entry;
  }
  // /Size is the number of entries; /Info and /Root point at objects 1 and 2.
  table += "trailer\n<<\n/Size " + std::to_string(FOffsets.size()) + " \n/Info 1 0 R\n/Root 2 0 R\n>>\nstartxref\n" +
           std::to_string(xref) + " \n%%EOF\n";
  Write(table);
}

}  // namespace quelvar::report
