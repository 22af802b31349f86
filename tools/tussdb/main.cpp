// Build tool: writes tuss.db from the TUSS and municipality CSV files.
//
//   tussdb SOURCE_DIR OUTPUT
//
// SOURCE_DIR holds tabela22.csv, tabela87.csv and municipios.csv. The database is written under a
// temporary name beside OUTPUT and renamed over it only when complete, so a failed run never leaves a
// half-built database that a later build would take as current. Any malformed row stops the build
// with the file and line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tiss/validation/sqlite.h"
#include "tiss/validation/tuss_schema.h"
#include "xml/datetime.h"

namespace {

namespace fs = std::filesystem;

class BuildError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct Record {
  int line = 0;
  std::vector<std::string> fields;
};

// A CSV text: fields split by `sep`; a field in double quotes may hold the separator, line breaks and
// doubled quotes. CR LF and LF both end a record; a UTF-8 byte-order mark is skipped.
std::vector<Record> ParseCsv(const std::string& text, char sep, const std::string& name) {
  std::vector<Record> records;
  size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  int line = 1;
  while (i < text.size()) {
    Record rec;
    rec.line = line;
    std::string field;
    bool endOfRecord = false;
    while (!endOfRecord) {
      field.clear();
      if (i < text.size() && text[i] == '"') {
        ++i;
        for (;;) {
          if (i >= text.size()) throw BuildError(name + ":" + std::to_string(rec.line) + ": aspas não fechadas");
          const char c = text[i++];
          if (c == '"') {
            if (i < text.size() && text[i] == '"') {
              field += '"';
              ++i;
            } else {
              break;
            }
          } else {
            if (c == '\n') ++line;
            field += c;
          }
        }
        if (i < text.size() && text[i] != sep && text[i] != '\n' && text[i] != '\r')
          throw BuildError(name + ":" + std::to_string(line) + ": texto depois das aspas de fechamento");
      } else {
        while (i < text.size() && text[i] != sep && text[i] != '\n' && text[i] != '\r') field += text[i++];
      }
      rec.fields.push_back(field);
      if (i < text.size() && text[i] == sep) {
        ++i;
      } else {
        if (i < text.size() && text[i] == '\r') ++i;
        if (i < text.size() && text[i] == '\n') ++i;
        ++line;
        endOfRecord = true;
      }
    }
    // A blank line is no record.
    if (!(rec.fields.size() == 1 && rec.fields[0].empty())) records.push_back(std::move(rec));
  }
  return records;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw BuildError("não foi possível ler " + path.string());
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A CSV file whose header names its columns; Column() finds a column by its header text.
struct Table {
  std::string name;
  std::vector<std::string> header;
  std::vector<Record> rows;

  size_t Column(const std::string& title) const {
    for (size_t i = 0; i < header.size(); ++i)
      if (header[i] == title) return i;
    throw BuildError(name + ": coluna \"" + title + "\" não encontrada no cabeçalho");
  }
};

Table ReadTable(const fs::path& dir, const std::string& file, char sep) {
  Table t;
  t.name = file;
  std::vector<Record> records = ParseCsv(ReadFile(dir / file), sep, file);
  if (records.empty()) throw BuildError(file + ": arquivo vazio");
  t.header = std::move(records.front().fields);
  records.erase(records.begin());
  for (const Record& r : records)
    if (r.fields.size() != t.header.size())
      throw BuildError(file + ":" + std::to_string(r.line) + ": esperados " + std::to_string(t.header.size()) +
                       " campos, encontrados " + std::to_string(r.fields.size()));
  t.rows = std::move(records);
  return t;
}

std::string Where(const Table& t, const Record& r) { return t.name + ":" + std::to_string(r.line) + ": "; }

bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A code: digits only, at most `maxLength` of them (exactly, when `exact`). Kept as text.
std::string Code(const Table& t, const Record& r, size_t column, size_t maxLength, bool exact = false) {
  const std::string& code = r.fields[column];
  if (!AllDigits(code) || code.size() > maxLength || (exact && code.size() != maxLength))
    throw BuildError(Where(t, r) + "código inválido \"" + code + "\"");
  return code;
}

// "yyyy-mm" as the first or the last day of that month, in ISO text.
std::string MonthDay(const Table& t, const Record& r, const std::string& month, bool lastDay) {
  int y = 0, m = 0;
  if (month.size() != 7 || month[4] != '-' || !AllDigits(month.substr(0, 4)) || !AllDigits(month.substr(5, 2)))
    throw BuildError(Where(t, r) + "mês inválido \"" + month + "\"");
  y = std::stoi(month.substr(0, 4));
  m = std::stoi(month.substr(5, 2));
  const int day = lastDay ? vexo::xml::DaysInMonth(y, m) : 1;
  vexo::xml::TDate date;
  if (!vexo::xml::TryEncodeDate(y, m, day, date)) throw BuildError(Where(t, r) + "mês inválido \"" + month + "\"");
  return vexo::xml::FormatDateIso(date);
}

struct Counts {
  size_t tuss22 = 0, inativados = 0, tuss87 = 0, cidades = 0;
};

Counts Fill(vexo::db::TConnection& db, const fs::path& dir) {
  Counts n;
  vexo::db::TTransaction tx(db);

  {
    const Table t = ReadTable(dir, "tabela22.csv", ';');
    const size_t cCodigo = t.Column("Código do Termo");
    const size_t cInicio = t.Column("Data de início de vigência");
    const size_t cFim = t.Column("Data de fim de vigência");
    const size_t cImplantacao = t.Column("Data de fim de implantação");
    auto term = db.Prepare(
        "INSERT INTO TB_TUSS_22 (CODIGO, DATA_INICIO_VIGENCIA, DATA_FIM_IMPLANTACAO) VALUES (?1, ?2, ?3)");
    auto inactive =
        db.Prepare("INSERT INTO TB_TUSS_INATIVADO (TABELA, CODIGO, DATA_FIM_VIGENCIA) VALUES ('22', ?1, ?2)");
    for (const Record& r : t.rows) {
      const std::string codigo = Code(t, r, cCodigo, 10);
      const std::string inicio = MonthDay(t, r, r.fields[cInicio], false);
      const std::string& implantacao = r.fields[cImplantacao];
      term.Reset();
      term.BindText(1, codigo)
          .BindText(2, inicio)
          .BindText(3, implantacao.empty() ? inicio : MonthDay(t, r, implantacao, false));
      try {
        term.Run();
      } catch (const vexo::db::ESqliteError& e) {
        throw BuildError(Where(t, r) + e.what());
      }
      ++n.tuss22;
      if (!r.fields[cFim].empty()) {
        inactive.Reset();
        inactive.BindText(1, codigo).BindText(2, MonthDay(t, r, r.fields[cFim], true));
        inactive.Run();
        ++n.inativados;
      }
    }
  }

  {
    const Table t = ReadTable(dir, "tabela87.csv", ';');
    const size_t cCodigo = t.Column("codigo");
    // The regulator's start dates are not at hand: a date before every supported version.
    auto term = db.Prepare(
        "INSERT INTO TB_TUSS_87 (CODIGO, DATA_INICIO_VIGENCIA, DATA_FIM_IMPLANTACAO) "
        "VALUES (?1, '2009-01-01', '2009-01-01')");
    for (const Record& r : t.rows) {
      term.Reset();
      term.BindText(1, Code(t, r, cCodigo, 3));
      try {
        term.Run();
      } catch (const vexo::db::ESqliteError& e) {
        throw BuildError(Where(t, r) + e.what());
      }
      ++n.tuss87;
    }
  }

  {
    const Table t = ReadTable(dir, "municipios.csv", ',');
    const size_t cCodigo = t.Column("codigo_ibge");
    auto city = db.Prepare("INSERT INTO TB_CIDADE (CODIGO) VALUES (?1)");
    for (const Record& r : t.rows) {
      city.Reset();
      city.BindText(1, Code(t, r, cCodigo, 7, true));
      try {
        city.Run();
      } catch (const vexo::db::ESqliteError& e) {
        throw BuildError(Where(t, r) + e.what());
      }
      ++n.cidades;
    }
  }

  tx.Commit();
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tussdb SOURCE_DIR OUTPUT\n";
    return 2;
  }
  const fs::path dir = argv[1];
  const fs::path output = argv[2];
  fs::path temp = output;
  temp += ".tmp";
  std::error_code ec;
  try {
    fs::remove(temp, ec);
    Counts n;
    {
      vexo::db::TConnection db(temp.string(), vexo::db::TOpenMode::ReadWriteCreate);
      // A scratch file until the rename: no journal needed.
      db.Execute("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;");
      db.Execute(vexo::tiss::validation::kTussSchemaSql);
      n = Fill(db, dir);
    }
    fs::rename(temp, output);
    std::cout << "tussdb: " << output.string() << ": TB_TUSS_22 " << n.tuss22 << ", TB_TUSS_INATIVADO "
              << n.inativados << ", TB_TUSS_87 " << n.tuss87 << ", TB_CIDADE " << n.cidades << "\n";
    return 0;
  } catch (const std::exception& e) {
    fs::remove(temp, ec);
    std::cerr << "tussdb: " << e.what() << "\n";
    return 1;
  }
}
