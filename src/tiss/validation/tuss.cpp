/*
 * Answers TUSS terminology look-ups from a read-only SQLite file and turns the answers into
 * validation verdicts. TTussDatabase opens the connection and prepares one statement per kind of
 * query on first use. While at least one TReadScope is alive, it caches every answer, misses
 * included, and runs its statements in one read transaction; the end of the last scope clears the
 * caches and commits. Table-64 answers are stored in an open-addressing hash that can be filled
 * from the whole table at once. TTussValidation and TTuss64Validation compute their verdict on
 * first request, and ValidationMessage turns it into Portuguese text.
 */
#include "tiss/validation/tuss.h"

#include <filesystem>
#include <utility>

#include "xml/message.h"

namespace vexo::tiss::validation {
namespace {

// The table of a look-up comes from this fixed list, never from the file's text.
struct TermTable {
  // TermQuery compares this with the caller's whole string, so "018" does not match "18".
  const char* tabela;
  const char* sql;
};

// A row's index is also its Query value: DataInicioVigencia casts TermQuery's index to Query, and
// Statement takes kTermTables[query].sql for any query up to qTerm87, so any reorder here must
// follow the enum.
constexpr TermTable kTermTables[] = {
    {"18", "SELECT DATA_INICIO_VIGENCIA FROM TB_TUSS_18 WHERE CODIGO = ?1"},
    {"19", "SELECT DATA_INICIO_VIGENCIA FROM TB_TUSS_19 WHERE CODIGO = ?1"},
    {"20", "SELECT DATA_INICIO_VIGENCIA FROM TB_TUSS_20 WHERE CODIGO = ?1"},
    {"22", "SELECT DATA_INICIO_VIGENCIA FROM TB_TUSS_22 WHERE CODIGO = ?1"},
    {"63", "SELECT DATA_INICIO_VIGENCIA FROM TB_TUSS_63 WHERE CODIGO = ?1"},
    {"87", "SELECT DATA_INICIO_VIGENCIA FROM TB_TUSS_87 WHERE CODIGO = ?1"},
};

// This is the only query bound to two values: QueryDate binds the table to ?1 and the code to ?2
// when the query is qInativado.
constexpr const char* kInativadoSql =
    "SELECT DATA_FIM_VIGENCIA FROM TB_TUSS_INATIVADO WHERE TABELA = ?1 AND CODIGO = ?2";
// Ordered by start, so TTuss64Validation walks a code's periods in time order.
constexpr const char* kTuss64Sql =
    "SELECT TABELA, CODIGO, ENVIO_CONSOLIDADO, GRUPO, DATA_INICIO_VIGENCIA, DATA_FIM_VIGENCIA, "
    "DATA_FIM_IMPLANTACAO FROM TB_TUSS_64 WHERE TABELA = ?1 AND CODIGO = ?2 ORDER BY DATA_INICIO_VIGENCIA";
constexpr const char* kCidadeSql = "SELECT 1 FROM TB_CIDADE WHERE CODIGO = ?1";
// The rows that a look-up of their own table and code finds (text equal to text), in that look-up's
// order: periods by start, rows that tie in the order of the table's index, that is by rowid.
constexpr const char* kTuss64WholeSql =
    "SELECT TABELA, CODIGO, ENVIO_CONSOLIDADO, GRUPO, DATA_INICIO_VIGENCIA, DATA_FIM_VIGENCIA, "
    "DATA_FIM_IMPLANTACAO FROM TB_TUSS_64 WHERE typeof(TABELA) = 'text' AND typeof(CODIGO) = 'text' "
    "ORDER BY TABELA, CODIGO, DATA_INICIO_VIGENCIA, rowid";
// A run that has asked this many codes of table 64 reads the whole table: about what the look-ups of
// a sixth of the table's codes cost one by one.
constexpr size_t kTuss64WholeAfter = 1024;

// Linear search of kTermTables. For example, "20" gives 2, and a table not in the list, such as
// "64", gives -1.
int TermQuery(const std::string& tabela) {
  for (size_t i = 0; i < std::size(kTermTables); ++i)
    if (tabela == kTermTables[i].tabela) return static_cast<int>(i);
  return -1;
}

// Reads count decimal digits starting at from; any non-digit gives -1. There is no bounds check,
// so the caller must make sure the text is long enough, as ReadDate does by checking the size
// first. Example: ("2024-03-05", 5, 2) gives 3.
int Digits(const std::string& s, size_t from, size_t count) {
  int value = 0;
  for (size_t i = from; i < from + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return -1;
    value = value * 10 + (s[i] - '0');
  }
  return value;
}

// A date column: exactly "yyyy-mm-dd" of a real day.
xml::TDate ReadDate(const db::TStatement& st, int column, const std::string& path) {
  // A NULL column becomes empty text, which fails the size check and throws, so a date column read
  // here can never be missing without an error.
  const std::string text = st.ColumnIsNull(column) ? std::string() : st.ColumnText(column);
  xml::TDate date = 0;
  // The shape check comes first, so a text of another length, such as "2024-3-05", throws before
  // Digits could read past its end.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
      !xml::TryEncodeDate(Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2), date))
    throw ETussDatabaseError("Data inválida \"" + text + "\" no banco de dados TUSS: " + path);
  return date;
}

// A row of the table-64 queries: table, code, consolidated, group, start, end, end of implantation.
TTuss64 ReadTuss64(const db::TStatement& st, const std::string& path) {
  TTuss64 row;
  row.Tabela = st.ColumnText(0);
  row.Codigo = st.ColumnText(1);
  row.EnvioConsolidado = st.ColumnInt64(2) != 0;
  // Group and end of validity are optional. The start and the end of implantation always go
  // through ReadDate, so a NULL in either one throws.
  if (!st.ColumnIsNull(3)) row.Grupo = st.ColumnText(3);
  row.DataInicioVigencia = ReadDate(st, 4, path);
  if (!st.ColumnIsNull(5)) row.DataFimVigencia = ReadDate(st, 5, path);
  row.DataFimImplantacao = ReadDate(st, 6, path);
  return row;
}

}  // namespace

// Only stores the path. Nothing touches the file until the first look-up, so a missing file is
// reported there, not here.
TTussDatabase::TTussDatabase(std::string path) : path_(std::move(path)) {}

TTussDatabase::~TTussDatabase() = default;

bool TTussDatabase::HasTermTable(const std::string& tabela) { return TermQuery(tabela) >= 0; }

// Opens the connection on first use, starts the scope's read transaction if one is due, and
// prepares the statement for query on its first request. Later calls reuse the prepared statement,
// and every SQLite error leaves as ETussDatabaseError.
db::TStatement& TTussDatabase::Statement(Query query) {
  if (!connection_) {
    // Read-only: a missing file must not come back as a new empty database.
    std::error_code ec;
    // The error_code overload returns false when the check itself fails, so an unreadable path is
    // also reported as not found.
    if (!std::filesystem::exists(path_, ec))
      throw ETussDatabaseNotFound("Banco de dados TUSS não encontrado: " + path_);
    try {
      connection_ = std::make_unique<db::TConnection>(path_, db::TOpenMode::ReadOnly);
    } catch (const db::ESqliteError& e) {
      throw ETussDatabaseError(e.Message());
    }
  }
  // The transaction begins lazily, once per outermost read scope, on the first look-up that needs
  // the database; answers served from a cache never start one.
  if (readScopes_ > 0 && !inTransaction_) {
    try {
      connection_->Execute("BEGIN");
    } catch (const db::ESqliteError& e) {
      throw ETussDatabaseError(e.Message());
    }
    inTransaction_ = true;
  }
  auto& slot = statements_[query];
  // A failed prepare leaves the slot empty, so the next call tries again.
  if (!slot) {
    const char* sql = query <= qTerm87 ? kTermTables[query].sql
                      : query == qInativado ? kInativadoSql
                      : query == qTuss64    ? kTuss64Sql
                                            : kCidadeSql;
    try {
      slot = std::make_unique<db::TStatement>(*connection_, sql);
    } catch (const db::ESqliteError& e) {
      throw ETussDatabaseError(e.Message());
    }
  }
  return *slot;
}

// Cache key: one letter for the query, then the table, a NUL and the code. The letter keeps the
// start and inactivation answers for the same code apart, and the NUL keeps ("1","23") apart from
// ("12","3").
std::optional<xml::TDate> TTussDatabase::QueryDate(Query query, const std::string& tabela, const std::string& codigo) {
  std::string key;
  key.reserve(tabela.size() + codigo.size() + 2);
  key += static_cast<char>('A' + query);
  key += tabela;
  key += '\0';
  key += codigo;
  // Answers are cached only inside a read scope, and nullopt is cached too, so a code that is not
  // found is asked only once per scope.
  const bool keep = readScopes_ > 0;
  if (keep)
    if (auto found = dates_.find(key); found != dates_.end()) return found->second;
  auto& st = Statement(query);
  std::optional<xml::TDate> date;
  {
    db::TStatementScope scope(st);
    try {
      if (query == qInativado)
        st.BindText(1, tabela).BindText(2, codigo);
      else
        st.BindText(1, codigo);
      // Only the first row counts; any further row for the same code is never read.
      if (st.Step()) date = ReadDate(st, 0, path_);
    } catch (const db::ESqliteError& e) {
      throw ETussDatabaseError(e.Message());
    }
  }
  // A date that ReadDate rejects throws ETussDatabaseError, which the catch above does not take,
  // so nothing is cached for it.
  if (keep) dates_.emplace(std::move(key), date);
  return date;
}

std::optional<xml::TDate> TTussDatabase::DataInicioVigencia(const std::string& tabela, const std::string& codigo) {
  const int term = TermQuery(tabela);
  // An unknown table is an error, not a not-found verdict.
  if (term < 0) throw EValidationException("Tabela " + tabela + " do TISS não possui entidade correspondente.");
  return QueryDate(static_cast<Query>(term), tabela, codigo);
}

std::optional<xml::TDate> TTussDatabase::DataFimInativacao(const std::string& tabela, const std::string& codigo) {
  return QueryDate(qInativado, tabela, codigo);
}

// Linear probing over a power-of-two slot array. Position is one plus the index into tuss64_, so 0
// marks an empty slot and ends a miss. The loop always finds one because KeepTuss64 keeps at most
// half the slots filled. The hash is compared before the key to skip most string comparisons.
const std::vector<TTuss64>* TTussDatabase::FindTuss64(std::string_view key, uint64_t hash) const {
  if (tuss64Slots_.empty()) return nullptr;
  const size_t mask = tuss64Slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const TTuss64Slot& slot = tuss64Slots_[i];
    if (slot.Position == 0) return nullptr;
    if (slot.Hash == hash && tuss64_[slot.Position - 1].Key == key) return &tuss64_[slot.Position - 1].Rows;
  }
}

const std::vector<TTuss64>& TTussDatabase::KeepTuss64(std::string key, uint64_t hash, std::vector<TTuss64> rows) {
  // Grows before an insert would fill more than half the slots: the first insert makes 64 slots,
  // and the 33rd entry (33 * 2 = 66 > 64) doubles them to 128.
  if ((tuss64_.size() + 1) * 2 > tuss64Slots_.size()) {
    std::vector<TTuss64Slot> slots(tuss64Slots_.empty() ? 64 : tuss64Slots_.size() * 2);
    const size_t mask = slots.size() - 1;
    // Rehashing places slots by their stored hash, so no key is hashed again, and Position stays
    // valid because tuss64_ is never reordered.
    for (const TTuss64Slot& slot : tuss64Slots_) {
      if (slot.Position == 0) continue;
      size_t i = slot.Hash & mask;
      while (slots[i].Position != 0) i = (i + 1) & mask;
      slots[i] = slot;
    }
    tuss64Slots_ = std::move(slots);
  }
  const size_t mask = tuss64Slots_.size() - 1;
  size_t i = hash & mask;
  while (tuss64Slots_[i].Position != 0) i = (i + 1) & mask;
  tuss64_.push_back({std::move(key), std::move(rows)});
  tuss64Slots_[i] = {hash, tuss64_.size()};
  return tuss64_.back().Rows;
}

// Inside a read scope the rows are cached per table and code. Outside one nothing is cached, and
// the rows live in tuss64Unkept_, which the next such call overwrites.
const std::vector<TTuss64>& TTussDatabase::Tuss64(const std::string& tabela, const std::string& codigo) {
  std::string key;
  uint64_t hash = 0;
  const bool keep = readScopes_ > 0;
  if (keep) {
    key.reserve(tabela.size() + codigo.size() + 1);
    key += tabela;
    key += '\0';
    key += codigo;
    hash = std::hash<std::string_view>{}(key);
    if (const std::vector<TTuss64>* found = FindTuss64(key, hash)) return *found;
    // Only misses reach the counter, and it keeps growing past kTuss64WholeAfter. The whole table
    // is therefore tried at most once per scope, on the 1024th miss; if that read fails, look-ups
    // go on one code at a time.
    if (!tuss64Whole_ && ++tuss64Asked_ == kTuss64WholeAfter && KeepAllTuss64())
      if (const std::vector<TTuss64>* found = FindTuss64(key, hash)) return *found;
    // Once the whole table is kept, a miss means the code has no rows, so no query is run.
    if (tuss64Whole_) {
      static const std::vector<TTuss64> kNone;
      return kNone;
    }
  }
  auto& st = Statement(qTuss64);
  db::TStatementScope scope(st);
  std::vector<TTuss64> rows;
  try {
    st.BindText(1, tabela).BindText(2, codigo);
    while (st.Step()) {
      rows.push_back(ReadTuss64(st, path_));
    }
  } catch (const db::ESqliteError& e) {
    throw ETussDatabaseError(e.Message());
  }
  if (keep) return KeepTuss64(std::move(key), hash, std::move(rows));
  tuss64Unkept_ = std::move(rows);
  return tuss64Unkept_;
}

bool TTussDatabase::KeepAllTuss64() {
  // All or nothing: a table this read cannot take (a date that is not a date, a table without rowid)
  // stays with the look-ups by code, which report what they find as before.
  std::vector<std::pair<std::string, std::vector<TTuss64>>> codes;
  try {
    Statement(qTuss64);  // the connection and the run's read transaction
    // A local statement, not one of the cached slots, so it is finalized when this call returns.
    db::TStatement st(*connection_, kTuss64WholeSql);
    while (st.Step()) {
      TTuss64 row = ReadTuss64(st, path_);
      std::string key;
      key.reserve(row.Tabela.size() + row.Codigo.size() + 1);
      key += row.Tabela;
      key += '\0';
      key += row.Codigo;
      // Rows arrive sorted by table and code, so a new key only has to be compared with the last
      // group.
      if (codes.empty() || codes.back().first != key) codes.emplace_back(std::move(key), std::vector<TTuss64>());
      codes.back().second.push_back(std::move(row));
    }
  } catch (const db::ESqliteError&) {
    return false;
  } catch (const ETussDatabaseError&) {
    return false;
  }
  for (auto& [key, rows] : codes) {
    const uint64_t hash = std::hash<std::string_view>{}(key);
    // Codes already kept by earlier look-ups are not inserted a second time.
    if (!FindTuss64(key, hash)) KeepTuss64(std::move(key), hash, std::move(rows));
  }
  tuss64Whole_ = true;
  return true;
}

// Inside a read scope, true and false answers are cached alike, keyed by the code alone.
bool TTussDatabase::ExisteCidade(const std::string& codigo) {
  const bool keep = readScopes_ > 0;
  if (keep)
    if (auto found = cidades_.find(codigo); found != cidades_.end()) return found->second;
  auto& st = Statement(qCidade);
  bool existe = false;
  {
    db::TStatementScope scope(st);
    try {
      st.BindText(1, codigo);
      existe = st.Step();
    } catch (const db::ESqliteError& e) {
      throw ETussDatabaseError(e.Message());
    }
  }
  if (keep) cidades_.emplace(codigo, existe);
  return existe;
}

// A null database makes the scope do nothing. Scopes nest, and only the end of the outermost one
// clears anything.
TTussDatabase::TReadScope::TReadScope(const std::shared_ptr<TTussDatabase>& ADatabase) : FDatabase(ADatabase) {
  if (FDatabase) FDatabase->BeginRead();
}

TTussDatabase::TReadScope::~TReadScope() {
  if (FDatabase) FDatabase->EndRead();
}

void TTussDatabase::BeginRead() { ++readScopes_; }

// When the outermost scope ends, the caches, the table-64 hash, the miss counter and the
// whole-table flag are all reset, so the next scope starts cold and counts again.
void TTussDatabase::EndRead() noexcept {
  if (--readScopes_ > 0) return;
  dates_.clear();
  // Swapping with empty vectors frees their memory, which clear would keep.
  std::vector<TTuss64Kept>().swap(tuss64_);
  std::vector<TTuss64Slot>().swap(tuss64Slots_);
  tuss64Asked_ = 0;
  tuss64Whole_ = false;
  cidades_.clear();
  if (!inTransaction_) return;
  inTransaction_ = false;
  // Every statement is reset after its look-up; a read transaction has nothing to keep.
  try {
    // Errors are swallowed because this runs from a destructor and is noexcept.
    connection_->Execute("COMMIT");
  } catch (...) {
    // Closing the connection ends the transaction all the same.
  }
}

// --- Look-ups ---

TTussValidationBase::TTussValidationBase(std::shared_ptr<TTussDatabase> AManager, xml::TDate ADataReferencia,
                                         std::string ATabela, std::string ACodigo)
    : FManager(std::move(AManager)),
      FDataReferencia(ADataReferencia),
      FTabela(std::move(ATabela)),
      FCodigo(std::move(ACodigo)) {}

TTussDatabase& TTussValidationBase::Manager() {
  if (!FManager) throw EValidationException("Manager not defined.");
  return *FManager;
}

// Validate runs at most once per object. If it throws, FValidated stays false and the next call
// runs it again.
void TTussValidationBase::EnsureValidated() {
  if (FValidated) return;
  Validate();
  FValidated = true;
  // Only vrValido counts as valid; vrEnvioConsolidado, for one, makes IsValid false.
  FIsValid = FValidationReturn == TValidationReturn::vrValido;
}

bool TTussValidationBase::IsValid() {
  EnsureValidated();
  return FIsValid;
}

TValidationReturn TTussValidationBase::ValidationReturn() {
  EnsureValidated();
  return FValidationReturn;
}

// Empty for a valid term. Every other verdict names the code and the table through ShownValue and
// adds the date or group that Validate recorded for it.
std::string TTussValidationBase::ValidationMessage() {
  EnsureValidated();
  const std::string termo =
      "O termo de código " + xml::ShownValue(FCodigo) + " da tabela " + xml::ShownValue(FTabela) + " da TUSS ";
  switch (FValidationReturn) {
    case TValidationReturn::vrValido:
      return {};
    case TValidationReturn::vrInativado:
      return termo + "foi inativado em " + xml::FormatDateBr(FDataInativacao) + ".";
    case TValidationReturn::vrNaoEncontrado:
      return termo +
             "não foi localizado no componente de representação de conceitos em saúde do padrão TISS.";
    case TValidationReturn::vrVigenciaNaoIniciada:
      return termo + "entrará em vigência somente em " + xml::FormatDateBr(FDataInicioVigencia) + ".";
    case TValidationReturn::vrEnvioConsolidado:
      return termo + "deverá ser enviado de forma consolidada, através do código de grupo " + FGrupoConsolidado +
             " (de acordo com a tabela de domínio nº 64).";
  }
  return {};
}

TTussValidation::TTussValidation(std::shared_ptr<TTussDatabase> AManager, xml::TDate ADataReferencia,
                                 std::string ATabela, std::string ACodigo)
    : TTussValidationBase(std::move(AManager), ADataReferencia, std::move(ATabela), std::move(ACodigo)) {}

void TTussValidation::Validate() {
  // Checked before Manager, so an unknown table throws even when no database was given.
  if (!TTussDatabase::HasTermTable(FTabela))
    throw EValidationException("Tabela " + FTabela + " do TISS não possui entidade correspondente.");
  TTussDatabase& db = Manager();
  bool emVigencia = false, inativado = false, naoIniciada = false;

  // Worked example with reference 2024-05-10: a start of 2024-01-01 sets emVigencia, and an
  // inactivation of 2024-03-31 then sets inativado. Since the start is not after the inactivation,
  // the verdict is vrInativado; with a start of 2024-04-01 it would be vrValido.
  if (auto inicio = db.DataInicioVigencia(FTabela, FCodigo)) {
    FDataInicioVigencia = *inicio;
    if (FDataReferencia >= FDataInicioVigencia)
      emVigencia = true;
    else
      naoIniciada = true;
  }
  if (auto fim = db.DataFimInativacao(FTabela, FCodigo)) {
    FDataInativacao = *fim;
    // On or before the last day in force the term counts as in force, even without a row of its own.
    if (FDataReferencia > FDataInativacao)
      inativado = true;
    else
      emVigencia = true;
  }

  // The verdict is not found only when neither query returned a row. Otherwise being in force wins
  // over both other states, and being inactivated wins over not yet started.
  if (emVigencia && inativado)
    // A start after the inactivation means the term came back into force.
    FValidationReturn = FDataInicioVigencia <= FDataInativacao ? TValidationReturn::vrInativado
                                                               : TValidationReturn::vrValido;
  else if (!emVigencia && !inativado && !naoIniciada)
    FValidationReturn = TValidationReturn::vrNaoEncontrado;
  else if (emVigencia)
    FValidationReturn = TValidationReturn::vrValido;
  else if (inativado)
    FValidationReturn = TValidationReturn::vrInativado;
  else
    FValidationReturn = TValidationReturn::vrVigenciaNaoIniciada;
}

TTuss64Validation::TTuss64Validation(std::shared_ptr<TTussDatabase> AManager, xml::TDate ADataReferencia,
                                     std::string ATabela, std::string ACodigo)
    : TTussValidationBase(std::move(AManager), ADataReferencia, std::move(ATabela), std::move(ACodigo)) {}

void TTuss64Validation::Validate() {
  // Rows come ordered by start, so the loop walks the code's periods in time order. It stops at
  // the first period that has not started or that covers the reference date.
  const std::vector<TTuss64>& rows = Manager().Tuss64(FTabela, FCodigo);
  if (rows.empty()) {
    FValidationReturn = TValidationReturn::vrNaoEncontrado;
    return;
  }
  bool emVigencia = false, inativado = false, naoIniciada = false;
  for (size_t i = 0; i < rows.size(); ++i) {
    const TTuss64& row = rows[i];
    // An open period that another one follows ends the day before the next one starts.
    std::optional<xml::TDate> fim = row.DataFimVigencia;
    if (i + 1 < rows.size() && !fim) fim = rows[i + 1].DataInicioVigencia - 1;
    // A period starting after the reference wins over an earlier ended one. Example: one period
    // ends 2023-06-30, the next starts 2024-01-01, and the reference is 2023-09-01. The first pass
    // sets inativado, and the second turns the result into vrVigenciaNaoIniciada with that start.
    if (row.DataInicioVigencia > FDataReferencia) {
      naoIniciada = true;
      emVigencia = false;
      FDataInicioVigencia = row.DataInicioVigencia;
      break;
    }
    // Example: open periods start on 2023-01-01 and 2024-01-01. For reference 2023-07-01, the
    // first period's end becomes 2023-12-31 and covers it, so that period's group decides between
    // vrValido and vrEnvioConsolidado.
    if (!fim || FDataReferencia <= *fim) {
      emVigencia = true;
      inativado = false;
      FGrupoConsolidado = row.Grupo.value_or(std::string());
      break;
    }
    // Each ended period overwrites FDataInativacao, so the message shows the end of the last
    // period before the reference.
    inativado = true;
    naoIniciada = false;
    FDataInativacao = *fim;
  }

  // A period in force that has a group is reported as consolidated rather than valid.
  if (emVigencia && !FGrupoConsolidado.empty())
    FValidationReturn = TValidationReturn::vrEnvioConsolidado;
  else if (emVigencia)
    FValidationReturn = TValidationReturn::vrValido;
  else if (naoIniciada)
    FValidationReturn = TValidationReturn::vrVigenciaNaoIniciada;
  else if (inativado)
    FValidationReturn = TValidationReturn::vrInativado;
  else
    FValidationReturn = TValidationReturn::vrNaoEncontrado;  // not reachable with rows
}

}  // namespace vexo::tiss::validation
