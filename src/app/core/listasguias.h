// The two guide lists of the editor window: the claim-form guides of a lote de guias ("Guias TISS")
// and the guides of a monitoring file with their procedures ("Guias de Monitoramento").
//
// Each list is a vector of row structs filled from the bound file, and a layout that says everything a
// view or a list report needs to show it: the fields in their order with type, width, display label,
// alignment and display format, the grid's columns with their headers, and the bands over them. A cell
// is read as a TCelula and shown as TextoCelula gives it.
//
// Filling a list reads the document only: a block is read after its presence test, an absent element
// gives the empty value of its field, and nothing is created.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tiss/core/interfaces.h"
#include "tiss/core/interfaces_monitoramento.h"
#include "xml/bindinglist.h"
#include "xml/datetime.h"

namespace quelvar {

// ---- cells -------------------------------------------------------------------------------------------

// A date cell remembers why it may hold no date: the element is absent (shown empty), or its text is
// not a date (shown as written), so the views and the list reports show both the same way.
enum class TEstadoData { Ausente, Valida, Invalida };

struct TDataCelula {
  TEstadoData Estado = TEstadoData::Ausente;
  vexo::xml::TDate Data = 0;  // the calendar day, when Valida
  std::string Texto;          // the element's text as written, when present

  // "" when absent, "dd/mm/yyyy" when valid, the text as written otherwise.
  std::string Exibicao() const;
  friend bool operator==(const TDataCelula&, const TDataCelula&) = default;
};

// The date cell of an element, read without creating it. A date-time text keeps its calendar day.
TDataCelula DataCelulaDe(const vexo::xml::Node<vexo::xml::TDateKind>& AHandle);

// What a cell holds: nothing (an empty cell), an integer, a number, a text or a date.
using TCelula = std::variant<std::monostate, int64_t, double, std::string, TDataCelula>;

// ---- layouts -----------------------------------------------------------------------------------------

enum class TTipoCampo { Inteiro, Texto, Numero, Data };
enum class TAlinhamento { Esquerda, Centro, Direita };

// A field of a list, in the table's order.
struct TCampoLista {
  const char* Nome;
  TTipoCampo Tipo;
  int Tamanho;             // width of a text field in characters; 0 for the other types
  const char* Rotulo;      // display label: the header of a column that has none of its own
  TAlinhamento Alinhamento;
  const char* Formato;     // display format of a number ("#,0.00", "#,0", "#,0.0000"); "" for none
};

// A column of the grid: the field it shows and its header.
struct TColunaLista {
  int Campo;                          // index into the fields
  const char* Cabecalho;              // the header shown
  const char* CabecalhoAlternativo;   // a second, longer header ("" when none)
};

// A band spans Colunas consecutive columns from PrimeiraColuna, with its caption above them.
struct TBandaLista {
  const char* Titulo;
  int PrimeiraColuna;
  int Colunas;
};

struct TLayoutLista {
  std::span<const TCampoLista> Campos;
  std::span<const TColunaLista> Colunas;  // in the grid's order
  std::span<const TBandaLista> Bandas;    // in order; together they cover every column once
  int CampoChave;                         // the field that identifies a row (NodeId)

  // The index of the field of that name, or -1.
  int IndiceCampo(std::string_view ANome) const;
  // The band over a column, or -1.
  int BandaDaColuna(int AColuna) const;
};

// The texts around the two lists: the tabs, the hints of the list buttons, and the list menu that
// both buttons share, in its order ("" is the separator).
inline constexpr const char* kAbaGuiasTiss = "Guias TISS";
inline constexpr const char* kAbaGuiasMonitoramento = "Guias de Monitoramento";
inline constexpr const char* kDicaListagemGuiasTiss = "Listagem de Guias TISS";
inline constexpr const char* kDicaListagemGuiasMonitoramento = "Listagem de Guias de Monitoramento";
inline constexpr std::array<const char*, 4> kMenuListagem = {"Visualizar impressão", "", "Exportar para PDF",
                                                             "Exportar para Excel"};

// The text a grid shows for a cell of the field: empty for an empty cell; numbers with the field's
// Brazilian format ("1.234,50"), integers without one as plain digits; dates as TDataCelula::Exibicao.
std::string TextoCelula(const TCelula& ACelula, const TCampoLista& ACampo);

// The text of a grid column (an index into ALayout.Colunas) of a row of any of the three tables.
template <class Linha>
std::string TextoColuna(const Linha& ALinha, const TLayoutLista& ALayout, int AColuna) {
  const int campo = ALayout.Colunas[static_cast<size_t>(AColuna)].Campo;
  return TextoCelula(Celula(ALinha, campo), ALayout.Campos[static_cast<size_t>(campo)]);
}

// ---- "Guias TISS" ------------------------------------------------------------------------------------

enum TCampoGuiaTiss : int {
  gtNodeId,
  gtOrdem,
  gtTipoGuia,
  gtNumeroGuiaPrestador,
  gtValorTotal,
  gtBeneficiarioNumeroCarteira,
  gtBeneficiarioNome,
  gtAutorizacaoNumeroGuiaOperadora,
  gtAutorizacaoData,
  gtAutorizacaoSenha,
  gtAutorizacaoDataValidade,
  gtCount
};

struct TGuiaTissLinha {
  int64_t NodeId = 0;   // the guide's element (IXmlNode::Id)
  int32_t Ordem = 0;    // 1-based position in the lote's guide list
  std::string TipoGuia;
  std::string NumeroGuiaPrestador;
  std::optional<double> ValorTotal;  // empty for a consulta guide without valorProcedimento
  std::string BeneficiarioNumeroCarteira;
  std::string BeneficiarioNome;
  std::string AutorizacaoNumeroGuiaOperadora;
  TDataCelula AutorizacaoData;
  std::string AutorizacaoSenha;
  TDataCelula AutorizacaoDataValidade;
};

// The band "DADOS DA AUTORIZAÇÃO" is the third.
inline constexpr int kBandaAutorizacao = 2;

const TLayoutLista& LayoutGuiasTiss();
TCelula Celula(const TGuiaTissLinha& ALinha, int ACampo);

// One row per guide, in the list's order. The beneficiary's name needs the file's version: from
// "4.00.00" on the files have none and the row says so.
std::vector<TGuiaTissLinha> PreencherGuiasTiss(const std::string& AVersao,
                                               const std::vector<std::shared_ptr<vexo::tiss::IGuiaTiss>>& AGuias);
// Whether the authorisation band is shown: not when the first guide is a consulta guide and every
// guide is of its kind.
bool TratarColunasGridGuiasTiss(const std::vector<std::shared_ptr<vexo::tiss::IGuiaTiss>>& AGuias);

// ---- "Guias de Monitoramento" ------------------------------------------------------------------------

enum TCampoGuiaMonitoramento : int {
  gmNodeId,
  gmOrdem,
  gmTipoRegistro,
  gmTipoRegistroDescricao,
  gmFormaEnvio,
  gmFormaEnvioDescricao,
  gmContratadoCNES,
  gmContratadoIdentificador,
  gmContratadoCnpjCpf,
  gmContratadoCnpjCpfFormatado,
  gmContratadoMunicipioExecutante,
  gmBeneficiarioNumeroCartao,
  gmBeneficiarioSexo,
  gmBeneficiarioSexoDescricao,
  gmBeneficiarioDataNascimento,
  gmBeneficiarioMunicipioResidencia,
  gmBeneficiarioRegistroPlano,
  gmGuiaTipoEvento,
  gmGuiaTipoEventoDescricao,
  gmGuiaOrigemEvento,
  gmGuiaOrigemEventoDescricao,
  gmGuiaNumeroPrestador,
  gmGuiaNumeroOperadora,
  gmGuiaIdentificacaoReembolso,
  gmDataRealizacao,
  gmDataProtocoloCobranca,
  gmDataPagamento,
  gmDataProcessamentoGuia,
  gmTipoConsulta,
  gmCbosExecutante,
  gmTipoInternacao,
  gmRegimeInternacao,
  gmTipoAtendimento,
  gmTipoFaturamento,
  gmMotivoSaida,
  gmDeclaracoesNascido,
  gmDeclaracoesObito,
  gmValorTotalInformado,
  gmValorProcessado,
  gmValorTotalPagoProcedimentos,
  gmValorTotalDiarias,
  gmValorTotalTaxas,
  gmValorTotalMateriais,
  gmValorTotalOPME,
  gmValorTotalMedicamentos,
  gmValorGlosaGuia,
  gmValorPagoGuia,
  gmValorPagoFornecedores,
  gmValorTotalTabelaPropria,
  gmValorTotalCoParticipacao,
  gmCount
};

enum TCampoProcedimentoMonitoramento : int {
  pmNodeId,
  pmOrdem,
  pmCodigoTabela,
  pmGrupoProcedimento,
  pmCodigoProcedimento,
  pmCodigoDente,
  pmCodigoRegiao,
  pmDenteFace,
  pmQuantidadeInformada,
  pmValorInformado,
  pmQuantidadePaga,
  pmValorPagoProc,
  pmValorPagoFornecedor,
  pmValorCoParticipacao,
  pmCount
};

struct TProcedimentoMonitoramentoLinha {
  int64_t NodeId = 0;  // the guide row's NodeId, not the procedure's
  int32_t Ordem = 0;   // 1-based position within the guide
  std::string CodigoTabela;
  std::string GrupoProcedimento;
  std::string CodigoProcedimento;
  std::string CodigoDente;
  std::string CodigoRegiao;
  std::string DenteFace;
  double QuantidadeInformada = 0;
  double ValorInformado = 0;
  double QuantidadePaga = 0;
  double ValorPagoProc = 0;
  double ValorPagoFornecedor = 0;
  double ValorCoParticipacao = 0;
};

struct TGuiaMonitoramentoLinha {
  int64_t NodeId = 0;
  int32_t Ordem = 0;
  std::string TipoRegistro;
  std::string TipoRegistroDescricao;
  std::string FormaEnvio;
  std::string FormaEnvioDescricao;
  std::string ContratadoCNES;
  std::string ContratadoIdentificador;
  std::string ContratadoCnpjCpf;
  std::string ContratadoCnpjCpfFormatado;
  std::string ContratadoMunicipioExecutante;
  std::string BeneficiarioNumeroCartao;
  std::string BeneficiarioSexo;
  std::string BeneficiarioSexoDescricao;
  TDataCelula BeneficiarioDataNascimento;
  std::string BeneficiarioMunicipioResidencia;
  std::string BeneficiarioRegistroPlano;
  std::string GuiaTipoEvento;
  std::string GuiaTipoEventoDescricao;
  std::string GuiaOrigemEvento;
  std::string GuiaOrigemEventoDescricao;
  std::string GuiaNumeroPrestador;
  std::string GuiaNumeroOperadora;
  std::string GuiaIdentificacaoReembolso;
  TDataCelula DataRealizacao;
  TDataCelula DataProtocoloCobranca;
  TDataCelula DataPagamento;
  TDataCelula DataProcessamentoGuia;
  std::string TipoConsulta;
  std::string CbosExecutante;
  std::string TipoInternacao;
  std::string RegimeInternacao;
  std::string TipoAtendimento;
  std::string TipoFaturamento;
  std::string MotivoSaida;
  int32_t DeclaracoesNascido = 0;
  int32_t DeclaracoesObito = 0;
  double ValorTotalInformado = 0;
  double ValorProcessado = 0;
  double ValorTotalPagoProcedimentos = 0;
  double ValorTotalDiarias = 0;
  double ValorTotalTaxas = 0;
  double ValorTotalMateriais = 0;
  double ValorTotalOPME = 0;
  double ValorTotalMedicamentos = 0;
  double ValorGlosaGuia = 0;
  double ValorPagoGuia = 0;
  double ValorPagoFornecedores = 0;
  double ValorTotalTabelaPropria = 0;
  std::optional<double> ValorTotalCoParticipacao;  // empty when the element is absent
  std::vector<TProcedimentoMonitoramentoLinha> Procedimentos;
};

const TLayoutLista& LayoutGuiasMonitoramento();
const TLayoutLista& LayoutProcedimentosMonitoramento();
TCelula Celula(const TGuiaMonitoramentoLinha& ALinha, int ACampo);
TCelula Celula(const TProcedimentoMonitoramentoLinha& ALinha, int ACampo);

std::vector<TGuiaMonitoramentoLinha> PreencherGuiasMonitoramento(
    const std::vector<std::shared_ptr<vexo::tiss::IGuiaMonitoramento>>& AGuias);

// ---- the tab after a run -----------------------------------------------------------------------------

enum class TAbaGuias { Nenhuma, GuiasTiss, GuiasMonitoramento };

// The editor's two tables. A run refills the one that fits the file it bound and leaves the other as
// it was (its tab is hidden).
struct TListasGuias {
  std::vector<TGuiaTissLinha> GuiasTiss;
  bool BandaAutorizacaoVisivel = true;
  std::vector<TGuiaMonitoramentoLinha> GuiasMonitoramento;
};

// The identifier of a binding's element (IXmlNode::Id), read without creating the element; -1 when it is
// absent. A row's NodeId, and what the commands on rows and the claim forms find their guide by.
int64_t NodeIdDe(vexo::xml::IXmlBinding& ABinding);

// The lote of a lote-de-guias message when the file has one with its list of guides; null otherwise.
// Reads nothing below a missing element.
std::shared_ptr<vexo::tiss::ILoteGuias> LoteGuiasDe(vexo::tiss::IArquivoTiss& AArquivo);
// The monitoring guides of a monitoring file; empty for any other file.
std::vector<std::shared_ptr<vexo::tiss::IGuiaMonitoramento>> GuiasMonitoramentoDe(vexo::tiss::IArquivoTiss& AArquivo);

// Fills the table that fits the bound file and tells which tab to show: "Guias TISS" for a lote de
// guias with at least one guide, "Guias de Monitoramento" for a monitoring file with at least one
// guide, none for any other file (the tables then keep their content).
TAbaGuias ExibirGuias(vexo::tiss::IArquivoTiss& AArquivo, TListasGuias& AListas);

}  // namespace quelvar
