// Look-ups in the TUSS terminology database: is a term of a TUSS table in force on a date, was it
// inactivated, has it not started yet, must it be sent consolidated (table 64)? The look-ups make no
// findings; the rules that call them do.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tiss/core/exceptions.h"
#include "tiss/validation/sqlite.h"
#include "xml/datetime.h"

namespace vexo::tiss::validation {

// tuss.db cannot be read: unreadable file, missing table, a date that is not a date. Ends the run as
// one error finding.
VEXO_DECLARE_EXCEPTION(ETussDatabaseError, ETissException);
// tuss.db is not where it should be. Raised at the first look-up, never at construction.
VEXO_DECLARE_EXCEPTION(ETussDatabaseNotFound, ETussDatabaseError);

// One validity period of a code in table 64 (forms of sending procedures to ANS).
struct TTuss64 {
  std::string Tabela;
  std::string Codigo;
  bool EnvioConsolidado = false;
  std::optional<std::string> Grupo;
  xml::TDate DataInicioVigencia = 0;
  std::optional<xml::TDate> DataFimVigencia;
  xml::TDate DataFimImplantacao = 0;
};

// The TUSS database of one validation run: opened read-only at the first look-up, each query prepared
// once and reused for every later look-up of the run. Outside a TReadScope each look-up is a read of its
// own, so a writer can get in between two look-ups and the next one sees what it wrote. Not
// thread-safe; one run, one thread.
class TTussDatabase {
public:
  explicit TTussDatabase(std::string path);
  ~TTussDatabase();
  TTussDatabase(const TTussDatabase&) = delete;
  TTussDatabase& operator=(const TTussDatabase&) = delete;

  const std::string& Path() const { return path_; }

  // While a scope lives, the look-ups read inside one read transaction (none takes the file's lock or
  // checks for a journal again) and the answers of term look-ups are kept (a batch asks the same few
  // codes over and over). The validator holds one for its run: the database does not change under a
  // run. Scopes may nest; the outermost one ends the transaction and forgets the answers. Table-64
  // periods and municipality codes are kept the same way.
  class TReadScope {
  public:
    explicit TReadScope(const std::shared_ptr<TTussDatabase>& ADatabase);
    ~TReadScope();
    TReadScope(const TReadScope&) = delete;
    TReadScope& operator=(const TReadScope&) = delete;

  private:
    std::shared_ptr<TTussDatabase> FDatabase;
  };

  // True for the tables whose terms carry a start of validity: "18", "19", "20", "22", "63", "87".
  static bool HasTermTable(const std::string& tabela);

  // Start of validity of a term in its table; none when the table does not hold the code. Raises
  // EValidationException for a table without a term table.
  std::optional<xml::TDate> DataInicioVigencia(const std::string& tabela, const std::string& codigo);
  // Last day in force of an inactivated term; none when the term is not listed as inactivated.
  std::optional<xml::TDate> DataFimInativacao(const std::string& tabela, const std::string& codigo);
  // Every table-64 period of a code, oldest start first, as stored (an open period stays open). The
  // rows stay valid until the next look-up or the end of the outermost read scope.
  const std::vector<TTuss64>& Tuss64(const std::string& tabela, const std::string& codigo);
  // True when the IBGE municipality code is listed.
  bool ExisteCidade(const std::string& codigo);

private:
  enum Query { qTerm18, qTerm19, qTerm20, qTerm22, qTerm63, qTerm87, qInativado, qTuss64, qCidade, qCount };

  db::TStatement& Statement(Query query);
  std::optional<xml::TDate> QueryDate(Query query, const std::string& tabela, const std::string& codigo);

  void BeginRead();
  void EndRead() noexcept;

  std::string path_;
  int readScopes_ = 0;
  bool inTransaction_ = false;
  // Answers by query, table and code, while a read scope lives.
  std::unordered_map<std::string, std::optional<xml::TDate>> dates_;
  // Table-64 answers by table, '\0' and code. A batch asks for tens of thousands of codes, mostly
  // far apart, so each look-up finds the table cold: the answers sit in one array, found through
  // an open-addressing index of (hash, position + 1) slots, one cache line fewer than a node map.
  struct TTuss64Kept {
    std::string Key;
    std::vector<TTuss64> Rows;
  };
  struct TTuss64Slot {
    uint64_t Hash = 0;
    size_t Position = 0;  // 0: empty
  };
  const std::vector<TTuss64>* FindTuss64(std::string_view key, uint64_t hash) const;
  const std::vector<TTuss64>& KeepTuss64(std::string key, uint64_t hash, std::vector<TTuss64> rows);
  std::vector<TTuss64Kept> tuss64_;
  std::vector<TTuss64Slot> tuss64Slots_;  // a power of two, at most half full
  std::vector<TTuss64> tuss64Unkept_;     // the last answer outside a read scope
  // A run that asks for many codes not yet kept reads the whole table once instead (see Tuss64):
  // the codes asked so far in the scope, and whether every code of the table is kept, so that a
  // code not found has no period.
  bool KeepAllTuss64();
  size_t tuss64Asked_ = 0;
  bool tuss64Whole_ = false;
  std::unordered_map<std::string, bool> cidades_;
  std::unique_ptr<db::TConnection> connection_;  // declared before the statements: they go first
  std::array<std::unique_ptr<db::TStatement>, qCount> statements_;
};

enum class TValidationReturn { vrValido, vrInativado, vrNaoEncontrado, vrVigenciaNaoIniciada, vrEnvioConsolidado };

// Common part of the two look-ups: the question, the stored answer and its explanatory text. The
// look-up runs at the first question and never again.
class TTussValidationBase {
public:
  virtual ~TTussValidationBase() = default;

  bool IsValid();
  TValidationReturn ValidationReturn();
  // Empty for a valid term; otherwise the reason, with dates as "dd/mm/yyyy".
  std::string ValidationMessage();

protected:
  TTussValidationBase(std::shared_ptr<TTussDatabase> AManager, xml::TDate ADataReferencia, std::string ATabela,
                      std::string ACodigo);
  TTussDatabase& Manager();
  virtual void Validate() = 0;
  void EnsureValidated();

  std::shared_ptr<TTussDatabase> FManager;
  xml::TDate FDataReferencia;
  std::string FTabela;
  std::string FCodigo;
  bool FValidated = false;
  bool FIsValid = false;
  TValidationReturn FValidationReturn = TValidationReturn::vrValido;
  xml::TDate FDataInicioVigencia = 0;
  xml::TDate FDataInativacao = 0;
  std::string FGrupoConsolidado;
};

// A term of table 18, 19, 20, 22, 63 or 87, with the list of inactivated terms.
class TTussValidation : public TTussValidationBase {
public:
  TTussValidation(std::shared_ptr<TTussDatabase> AManager, xml::TDate ADataReferencia, std::string ATabela,
                  std::string ACodigo);

protected:
  void Validate() override;
};

// A code in the validity periods of table 64; a term in force under a group must be sent consolidated.
class TTuss64Validation : public TTussValidationBase {
public:
  TTuss64Validation(std::shared_ptr<TTussDatabase> AManager, xml::TDate ADataReferencia, std::string ATabela,
                    std::string ACodigo);

protected:
  void Validate() override;
};

}  // namespace vexo::tiss::validation
