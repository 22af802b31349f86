/*
 * Turns the guides of a validated TISS file into rows for the grids: one row per guide of a lot of
 * guides, or one row per monitoring guide carrying its procedures as child rows. ExibirGuias picks
 * the tab by the file's kind and transaction, the Preencher functions build the rows in order and
 * number them from 1, and the Celula overloads hand each field to the grid as a typed cell, which
 * TextoCelula formats following the static layouts. Dates keep their raw text when it does not
 * parse, so the grid can show what the file holds.
 */
#include "app/core/listasguias.h"

#include <array>

#include "app/core/blocosguia.h"
#include "app/core/formatadorutils.h"
#include "tiss/core/numbers.h"
#include "xml/binding.h"
#include "xml/node.h"
#include "xml/utf16.h"
#include "xml/utils.h"

namespace quelvar {

using namespace vexo::tiss;
namespace xml = vexo::xml;

// ---- cells -------------------------------------------------------------------------------------------

std::string TDataCelula::Exibicao() const {
  // A valid date shows in Brazilian form, an unparsable one shows the file's text, and an absent
  // one shows empty.
  switch (Estado) {
    case TEstadoData::Ausente:
      return "";
    case TEstadoData::Valida:
      return xml::FormatDateBr(Data);
    case TEstadoData::Invalida:
      return Texto;
  }
  return "";
}

namespace {

// The places after the decimal point of a display format ("#,0.0000" -> 4).
int CasasDecimais(std::string_view AFormato) {
  // "#,0.00" gives 2 and "#,0" gives 0; everything after the point counts, whatever the
  // characters.
  const size_t ponto = AFormato.find('.');
  return ponto == std::string_view::npos ? 0 : static_cast<int>(AFormato.size() - ponto - 1);
}

}  // namespace

std::string TextoCelula(const TCelula& ACelula, const TCampoLista& ACampo) {
  // A null format acts as an empty one. Integers show plain ("1234") without a format and through
  // CountText with one; doubles show through FloatToStr without a format and with the format's
  // decimal places with one, so "#,0.00" gives two places. An empty cell shows "".
  const std::string_view formato = ACampo.Formato ? ACampo.Formato : "";
  if (const auto* inteiro = std::get_if<int64_t>(&ACelula))
    return formato.empty() ? std::to_string(*inteiro) : CountText(*inteiro);
  if (const auto* numero = std::get_if<double>(&ACelula)) {
    if (formato.empty()) return xml::TXmlUtils::FloatToStr(*numero);
    return DecimalTextBr(*numero, CasasDecimais(formato));
  }
  if (const auto* texto = std::get_if<std::string>(&ACelula)) return *texto;
  if (const auto* data = std::get_if<TDataCelula>(&ACelula)) return data->Exibicao();
  return "";
}

// Linear search by name; the first match wins and -1 means no field has that name.
int TLayoutLista::IndiceCampo(std::string_view ANome) const {
  for (size_t i = 0; i < Campos.size(); ++i)
    if (ANome == Campos[i].Nome) return static_cast<int>(i);
  return -1;
}

// A band covers the columns from PrimeiraColuna up to but not including PrimeiraColuna + Colunas:
// in the guides layout column 5 lies in band 1 (start 4, two columns). Columns outside every band,
// and all columns of a layout without bands, give -1.
int TLayoutLista::BandaDaColuna(int AColuna) const {
  for (size_t i = 0; i < Bandas.size(); ++i)
    if (AColuna >= Bandas[i].PrimeiraColuna && AColuna < Bandas[i].PrimeiraColuna + Bandas[i].Colunas)
      return static_cast<int>(i);
  return -1;
}

// ---- layouts -----------------------------------------------------------------------------------------

namespace {

constexpr auto kInteiro = TTipoCampo::Inteiro;
constexpr auto kTexto = TTipoCampo::Texto;
constexpr auto kNumero = TTipoCampo::Numero;
constexpr auto kData = TTipoCampo::Data;
constexpr auto kEsquerda = TAlinhamento::Esquerda;
constexpr auto kCentro = TAlinhamento::Centro;
constexpr auto kDireita = TAlinhamento::Direita;
constexpr const char* kMoeda = "#,0.00";
constexpr const char* kQuantidade = "#,0.0000";

// Celula returns a field by its gt constant, so each entry must sit at its constant's position;
// the static_assert below checks only the count.
constexpr TCampoLista kCamposGuiasTiss[] = {
    {"NodeId", kInteiro, 0, "NodeId", kDireita, ""},
    {"Ordem", kInteiro, 0, "Ordem", kDireita, ""},
    {"TipoGuia", kTexto, 15, "Tipo de Guia", kCentro, ""},
    {"NumeroGuiaPrestador", kTexto, 20, "Número da Guia", kEsquerda, ""},
    {"ValorTotal", kNumero, 0, "Valor Total", kDireita, kMoeda},
    {"BeneficiarioNumeroCarteira", kTexto, 20, "Número da Carteira", kEsquerda, ""},
    {"BeneficiarioNome", kTexto, 70, "Nome do Beneficiário", kEsquerda, ""},
    {"AutorizacaoNumeroGuiaOperadora", kTexto, 20, "Número da Guia na Operadora", kEsquerda, ""},
    {"AutorizacaoData", kData, 0, "Data da Autorização", kCentro, ""},
    {"AutorizacaoSenha", kTexto, 20, "Senha", kEsquerda, ""},
    {"AutorizacaoDataValidade", kData, 0, "Data de Validade", kCentro, ""},
};
static_assert(std::size(kCamposGuiasTiss) == gtCount);

// The grid's columns in order; NodeId has no column. The ten entries are the ones the bands below
// count.
constexpr TColunaLista kColunasGuiasTiss[] = {
    {gtOrdem, "Ordem", ""},
    {gtTipoGuia, "Tipo de Guia", ""},
    {gtNumeroGuiaPrestador, "Número da Guia", ""},
    {gtValorTotal, "Valor Total", ""},
    {gtBeneficiarioNumeroCarteira, "Número da Carteira", ""},
    {gtBeneficiarioNome, "Nome", ""},
    {gtAutorizacaoNumeroGuiaOperadora, "Número Guia Operadora", ""},
    {gtAutorizacaoData, "Data Autorização", ""},
    {gtAutorizacaoSenha, "Senha", ""},
    {gtAutorizacaoDataValidade, "Data Validade", ""},
};

// The spans cover the ten columns above: 0 to 3 for the guide, 4 and 5 for the beneficiary, 6 to 9
// for the authorisation.
constexpr TBandaLista kBandasGuiasTiss[] = {
    {"DADOS DA GUIA", 0, 4},
    {"DADOS DO BENEFICIÁRIO", 4, 2},
    {"DADOS DA AUTORIZAÇÃO", 6, 4},
};

constexpr TCampoLista kCamposGuiasMonitoramento[] = {
    {"NodeId", kInteiro, 0, "NodeId", kDireita, ""},
    {"Ordem", kInteiro, 0, "Ordem", kDireita, ""},
    {"TipoRegistro", kTexto, 1, "TipoRegistro", kEsquerda, ""},
    {"TipoRegistroDescricao", kTexto, 20, "TipoRegistroDescricao", kCentro, ""},
    {"FormaEnvio", kTexto, 1, "FormaEnvio", kEsquerda, ""},
    {"FormaEnvioDescricao", kTexto, 20, "FormaEnvioDescricao", kCentro, ""},
    {"ContratadoCNES", kTexto, 7, "ContratadoCNES", kEsquerda, ""},
    {"ContratadoIdentificador", kTexto, 1, "ContratadoIdentificador", kEsquerda, ""},
    {"ContratadoCnpjCpf", kTexto, 14, "ContratadoCnpjCpf", kEsquerda, ""},
    {"ContratadoCnpjCpfFormatado", kTexto, 20, "ContratadoCnpjCpfFormatado", kEsquerda, ""},
    {"ContratadoMunicipioExecutante", kTexto, 7, "ContratadoMunicipioExecutante", kEsquerda, ""},
    {"BeneficiarioNumeroCartao", kTexto, 15, "BeneficiarioNumeroCartao", kEsquerda, ""},
    {"BeneficiarioSexo", kTexto, 1, "BeneficiarioSexo", kEsquerda, ""},
    {"BeneficiarioSexoDescricao", kTexto, 9, "BeneficiarioSexoDescricao", kCentro, ""},
    {"BeneficiarioDataNascimento", kData, 0, "BeneficiarioDataNascimento", kCentro, ""},
    {"BeneficiarioMunicipioResidencia", kTexto, 7, "BeneficiarioMunicipioResidencia", kEsquerda, ""},
    {"BeneficiarioRegistroPlano", kTexto, 20, "BeneficiarioRegistroPlano", kEsquerda, ""},
    {"GuiaTipoEvento", kTexto, 1, "GuiaTipoEvento", kEsquerda, ""},
    {"GuiaTipoEventoDescricao", kTexto, 15, "GuiaTipoEventoDescricao", kCentro, ""},
    {"GuiaOrigemEvento", kTexto, 1, "GuiaOrigemEvento", kEsquerda, ""},
    {"GuiaOrigemEventoDescricao", kTexto, 45, "GuiaOrigemEventoDescricao", kCentro, ""},
    {"GuiaNumeroPrestador", kTexto, 20, "GuiaNumeroPrestador", kEsquerda, ""},
    {"GuiaNumeroOperadora", kTexto, 20, "GuiaNumeroOperadora", kEsquerda, ""},
    {"GuiaIdentificacaoReembolso", kTexto, 20, "GuiaIdentificacaoReembolso", kEsquerda, ""},
    {"DataRealizacao", kData, 0, "DataRealizacao", kCentro, ""},
    {"DataProtocoloCobranca", kData, 0, "DataProtocoloCobranca", kCentro, ""},
    {"DataPagamento", kData, 0, "DataPagamento", kCentro, ""},
    {"DataProcessamentoGuia", kData, 0, "DataProcessamentoGuia", kCentro, ""},
    {"TipoConsulta", kTexto, 1, "TipoConsulta", kCentro, ""},
    {"CbosExecutante", kTexto, 7, "CbosExecutante", kCentro, ""},
    {"TipoInternacao", kTexto, 1, "TipoInternacao", kCentro, ""},
    {"RegimeInternacao", kTexto, 1, "RegimeInternacao", kCentro, ""},
    {"TipoAtendimento", kTexto, 2, "TipoAtendimento", kCentro, ""},
    {"TipoFaturamento", kTexto, 1, "TipoFaturamento", kCentro, ""},
    {"MotivoSaida", kTexto, 2, "MotivoSaida", kCentro, ""},
    {"DeclaracoesNascido", kInteiro, 0, "DeclaracoesNascido", kDireita, "#,0"},
    {"DeclaracoesObito", kInteiro, 0, "DeclaracoesObito", kDireita, "#,0"},
    {"ValorTotalInformado", kNumero, 0, "ValorTotalInformado", kDireita, kMoeda},
    {"ValorProcessado", kNumero, 0, "ValorProcessado", kDireita, kMoeda},
    {"ValorTotalPagoProcedimentos", kNumero, 0, "ValorTotalPagoProcedimentos", kDireita, kMoeda},
    {"ValorTotalDiarias", kNumero, 0, "ValorTotalDiarias", kDireita, kMoeda},
    {"ValorTotalTaxas", kNumero, 0, "ValorTotalTaxas", kDireita, kMoeda},
    {"ValorTotalMateriais", kNumero, 0, "ValorTotalMateriais", kDireita, kMoeda},
    {"ValorTotalOPME", kNumero, 0, "ValorTotalOPME", kDireita, kMoeda},
    {"ValorTotalMedicamentos", kNumero, 0, "ValorTotalMedicamentos", kDireita, kMoeda},
    {"ValorGlosaGuia", kNumero, 0, "ValorGlosaGuia", kDireita, kMoeda},
    {"ValorPagoGuia", kNumero, 0, "ValorPagoGuia", kDireita, kMoeda},
    {"ValorPagoFornecedores", kNumero, 0, "ValorPagoFornecedores", kDireita, kMoeda},
    {"ValorTotalTabelaPropria", kNumero, 0, "ValorTotalTabelaPropria", kDireita, kMoeda},
    {"ValorTotalCoParticipacao", kNumero, 0, "ValorTotalCoParticipacao", kDireita, kMoeda},
};
static_assert(std::size(kCamposGuiasMonitoramento) == gmCount);

// The grid shows the descriptions of the coded fields and the masked contractor code.
constexpr TColunaLista kColunasGuiasMonitoramento[] = {
    {gmOrdem, "Ordem", ""},
    {gmTipoRegistroDescricao, "Tipo de Registro", ""},
    {gmFormaEnvioDescricao, "Forma de Envio", ""},
    {gmContratadoCNES, "CNES", ""},
    {gmContratadoCnpjCpfFormatado, "CNPJ/CPF", ""},
    {gmContratadoMunicipioExecutante, "Município", ""},
    {gmBeneficiarioNumeroCartao, "Número CNS", ""},
    {gmBeneficiarioSexoDescricao, "Sexo", ""},
    {gmBeneficiarioDataNascimento, "Data Nascimento", ""},
    {gmBeneficiarioMunicipioResidencia, "Município", ""},
    {gmBeneficiarioRegistroPlano, "Registro no Plano", ""},
    {gmGuiaTipoEventoDescricao, "Tipo do Evento", ""},
    {gmGuiaOrigemEventoDescricao, "Origem do Evento", ""},
    {gmGuiaNumeroPrestador, "Número Prestador", ""},
    {gmGuiaNumeroOperadora, "Número Operadora", ""},
    {gmGuiaIdentificacaoReembolso, "Reembolso", ""},
    {gmDataRealizacao, "Realização", "Data de Realização"},
    {gmDataProtocoloCobranca, "Protocolo Cobrança", "Data do Protocolo de Cobrança"},
    {gmDataPagamento, "Pagamento", "Data do Pagamento"},
    {gmDataProcessamentoGuia, "Processamento", "Data do Processamento da Guia"},
    {gmTipoConsulta, "Tipo de Consulta", ""},
    {gmCbosExecutante, "CBOS Executante", ""},
    {gmTipoInternacao, "Tipo de Internação", ""},
    {gmRegimeInternacao, "Regime de Internação", ""},
    {gmTipoAtendimento, "Tipo de Atendimento", ""},
    {gmTipoFaturamento, "Tipo de Faturamento", ""},
    {gmMotivoSaida, "Motivo de Saída", ""},
    {gmDeclaracoesNascido, "Nascido Vivo", ""},
    {gmDeclaracoesObito, "Óbito", ""},
    {gmValorTotalInformado, "Informado", ""},
    {gmValorProcessado, "Processado", ""},
    {gmValorTotalPagoProcedimentos, "Procedimentos Pagos", ""},
    {gmValorTotalDiarias, "Diárias", ""},
    {gmValorTotalTaxas, "Taxas", ""},
    {gmValorTotalMateriais, "Materiais", ""},
    {gmValorTotalOPME, "OPME", ""},
    {gmValorTotalMedicamentos, "Medicamentos", ""},
    {gmValorGlosaGuia, "Glosa", ""},
    {gmValorPagoGuia, "Pago", ""},
    {gmValorPagoFornecedores, "Pago a Fornecedores", ""},
    {gmValorTotalTabelaPropria, "Tabela Própria", ""},
    {gmValorTotalCoParticipacao, "Co-Participacao", ""},
};

// The spans 3, 3, 5, 5, 4, 7, 2 and 13 add up to the 42 columns checked below, so the bands and
// the column list must change together.
constexpr TBandaLista kBandasGuiasMonitoramento[] = {
    {"IDENTIFICAÇÃO DA TRANSAÇÃO", 0, 3}, {"CONTRATADO EXECUTANTE", 3, 3},     {"DADOS DO BENEFICIÁRIO", 6, 5},
    {"DADOS DA GUIA", 11, 5},             {"DATAS DOS EVENTOS", 16, 4},        {"DADOS DO ATENDIMENTO", 20, 7},
    {"QUANTIDADE DE DECLARAÇÕES", 27, 2}, {"VALORES TOTAIS DA GUIA", 29, 13},
};
static_assert(std::size(kColunasGuiasMonitoramento) == 42);

constexpr TCampoLista kCamposProcedimentos[] = {
    {"NodeId", kInteiro, 0, "NodeId", kDireita, ""},
    {"Ordem", kInteiro, 0, "Ordem", kDireita, ""},
    {"CodigoTabela", kTexto, 2, "CodigoTabela", kEsquerda, ""},
    {"GrupoProcedimento", kTexto, 3, "GrupoProcedimento", kEsquerda, ""},
    {"CodigoProcedimento", kTexto, 10, "CodigoProcedimento", kEsquerda, ""},
    {"CodigoDente", kTexto, 2, "CodigoDente", kEsquerda, ""},
    {"CodigoRegiao", kTexto, 4, "CodigoRegiao", kEsquerda, ""},
    {"DenteFace", kTexto, 5, "DenteFace", kEsquerda, ""},
    {"QuantidadeInformada", kNumero, 0, "QuantidadeInformada", kDireita, kQuantidade},
    {"ValorInformado", kNumero, 0, "ValorInformado", kDireita, kMoeda},
    {"QuantidadePaga", kNumero, 0, "QuantidadePaga", kDireita, kQuantidade},
    {"ValorPagoProc", kNumero, 0, "ValorPagoProc", kDireita, kMoeda},
    {"ValorPagoFornecedor", kNumero, 0, "ValorPagoFornecedor", kDireita, kMoeda},
    {"ValorCoParticipacao", kNumero, 0, "ValorCoParticipacao", kDireita, kMoeda},
};
// Each procedure field likewise sits at its pm constant's position.
static_assert(std::size(kCamposProcedimentos) == pmCount);

// The procedures' headings are those of the printed list.
constexpr TColunaLista kColunasProcedimentos[] = {
    {pmOrdem, "Procedimento", ""},
    {pmCodigoTabela, "Código Tabela", ""},
    {pmGrupoProcedimento, "Grupo Procedimento", ""},
    {pmCodigoProcedimento, "Código Procedimento", ""},
    {pmCodigoDente, "Código Dente", ""},
    {pmCodigoRegiao, "Código Região", ""},
    {pmDenteFace, "Dente Face", ""},
    {pmQuantidadeInformada, "Quantidade Informada", ""},
    {pmValorInformado, "Valor Informado", ""},
    {pmQuantidadePaga, "Quantidade Paga", ""},
    {pmValorPagoProc, "Valor Pago Proc", ""},
    {pmValorPagoFornecedor, "Valor Pago Fornecedor", ""},
    {pmValorCoParticipacao, "Valor CoParticipação", ""},
};

// Each layout also gets the index of its NodeId field; the procedures layout has no bands.
const TLayoutLista kLayoutGuiasTiss{kCamposGuiasTiss, kColunasGuiasTiss, kBandasGuiasTiss, gtNodeId};
const TLayoutLista kLayoutGuiasMonitoramento{kCamposGuiasMonitoramento, kColunasGuiasMonitoramento,
                                             kBandasGuiasMonitoramento, gmNodeId};
const TLayoutLista kLayoutProcedimentos{kCamposProcedimentos, kColunasProcedimentos, {}, pmNodeId};

// An absent value becomes an empty cell, which TextoCelula shows as "" instead of a zero.
TCelula Opcional(const std::optional<double>& AValor) {
  return AValor ? TCelula(*AValor) : TCelula(std::monostate{});
}

}  // namespace

const TLayoutLista& LayoutGuiasTiss() { return kLayoutGuiasTiss; }
const TLayoutLista& LayoutGuiasMonitoramento() { return kLayoutGuiasMonitoramento; }
const TLayoutLista& LayoutProcedimentosMonitoramento() { return kLayoutProcedimentos; }

// Integer fields widen to int64_t, so every whole number uses one cell alternative; an index
// outside the gt constants gives an empty cell.
TCelula Celula(const TGuiaTissLinha& ALinha, int ACampo) {
  switch (ACampo) {
    case gtNodeId: return ALinha.NodeId;
    case gtOrdem: return int64_t{ALinha.Ordem};
    case gtTipoGuia: return ALinha.TipoGuia;
    case gtNumeroGuiaPrestador: return ALinha.NumeroGuiaPrestador;
    case gtValorTotal: return Opcional(ALinha.ValorTotal);
    case gtBeneficiarioNumeroCarteira: return ALinha.BeneficiarioNumeroCarteira;
    case gtBeneficiarioNome: return ALinha.BeneficiarioNome;
    case gtAutorizacaoNumeroGuiaOperadora: return ALinha.AutorizacaoNumeroGuiaOperadora;
    case gtAutorizacaoData: return ALinha.AutorizacaoData;
    case gtAutorizacaoSenha: return ALinha.AutorizacaoSenha;
    case gtAutorizacaoDataValidade: return ALinha.AutorizacaoDataValidade;
    default: return std::monostate{};
  }
}

// Only the co-participation total goes through Opcional here, since LinhaGuiaMonitoramento leaves
// it unset when its element is absent.
TCelula Celula(const TGuiaMonitoramentoLinha& L, int ACampo) {
  switch (ACampo) {
    case gmNodeId: return L.NodeId;
    case gmOrdem: return int64_t{L.Ordem};
    case gmTipoRegistro: return L.TipoRegistro;
    case gmTipoRegistroDescricao: return L.TipoRegistroDescricao;
    case gmFormaEnvio: return L.FormaEnvio;
    case gmFormaEnvioDescricao: return L.FormaEnvioDescricao;
    case gmContratadoCNES: return L.ContratadoCNES;
    case gmContratadoIdentificador: return L.ContratadoIdentificador;
    case gmContratadoCnpjCpf: return L.ContratadoCnpjCpf;
    case gmContratadoCnpjCpfFormatado: return L.ContratadoCnpjCpfFormatado;
    case gmContratadoMunicipioExecutante: return L.ContratadoMunicipioExecutante;
    case gmBeneficiarioNumeroCartao: return L.BeneficiarioNumeroCartao;
    case gmBeneficiarioSexo: return L.BeneficiarioSexo;
    case gmBeneficiarioSexoDescricao: return L.BeneficiarioSexoDescricao;
    case gmBeneficiarioDataNascimento: return L.BeneficiarioDataNascimento;
    case gmBeneficiarioMunicipioResidencia: return L.BeneficiarioMunicipioResidencia;
    case gmBeneficiarioRegistroPlano: return L.BeneficiarioRegistroPlano;
    case gmGuiaTipoEvento: return L.GuiaTipoEvento;
    case gmGuiaTipoEventoDescricao: return L.GuiaTipoEventoDescricao;
    case gmGuiaOrigemEvento: return L.GuiaOrigemEvento;
    case gmGuiaOrigemEventoDescricao: return L.GuiaOrigemEventoDescricao;
    case gmGuiaNumeroPrestador: return L.GuiaNumeroPrestador;
    case gmGuiaNumeroOperadora: return L.GuiaNumeroOperadora;
    case gmGuiaIdentificacaoReembolso: return L.GuiaIdentificacaoReembolso;
    case gmDataRealizacao: return L.DataRealizacao;
    case gmDataProtocoloCobranca: return L.DataProtocoloCobranca;
    case gmDataPagamento: return L.DataPagamento;
    case gmDataProcessamentoGuia: return L.DataProcessamentoGuia;
    case gmTipoConsulta: return L.TipoConsulta;
    case gmCbosExecutante: return L.CbosExecutante;
    case gmTipoInternacao: return L.TipoInternacao;
    case gmRegimeInternacao: return L.RegimeInternacao;
    case gmTipoAtendimento: return L.TipoAtendimento;
    case gmTipoFaturamento: return L.TipoFaturamento;
    case gmMotivoSaida: return L.MotivoSaida;
    case gmDeclaracoesNascido: return int64_t{L.DeclaracoesNascido};
    case gmDeclaracoesObito: return int64_t{L.DeclaracoesObito};
    case gmValorTotalInformado: return L.ValorTotalInformado;
    case gmValorProcessado: return L.ValorProcessado;
    case gmValorTotalPagoProcedimentos: return L.ValorTotalPagoProcedimentos;
    case gmValorTotalDiarias: return L.ValorTotalDiarias;
    case gmValorTotalTaxas: return L.ValorTotalTaxas;
    case gmValorTotalMateriais: return L.ValorTotalMateriais;
    case gmValorTotalOPME: return L.ValorTotalOPME;
    case gmValorTotalMedicamentos: return L.ValorTotalMedicamentos;
    case gmValorGlosaGuia: return L.ValorGlosaGuia;
    case gmValorPagoGuia: return L.ValorPagoGuia;
    case gmValorPagoFornecedores: return L.ValorPagoFornecedores;
    case gmValorTotalTabelaPropria: return L.ValorTotalTabelaPropria;
    case gmValorTotalCoParticipacao: return Opcional(L.ValorTotalCoParticipacao);
    default: return std::monostate{};
  }
}

// Procedure rows hold only plain values, so every known field gives a filled cell.
TCelula Celula(const TProcedimentoMonitoramentoLinha& L, int ACampo) {
  switch (ACampo) {
    case pmNodeId: return L.NodeId;
    case pmOrdem: return int64_t{L.Ordem};
    case pmCodigoTabela: return L.CodigoTabela;
    case pmGrupoProcedimento: return L.GrupoProcedimento;
    case pmCodigoProcedimento: return L.CodigoProcedimento;
    case pmCodigoDente: return L.CodigoDente;
    case pmCodigoRegiao: return L.CodigoRegiao;
    case pmDenteFace: return L.DenteFace;
    case pmQuantidadeInformada: return L.QuantidadeInformada;
    case pmValorInformado: return L.ValorInformado;
    case pmQuantidadePaga: return L.QuantidadePaga;
    case pmValorPagoProc: return L.ValorPagoProc;
    case pmValorPagoFornecedor: return L.ValorPagoFornecedor;
    case pmValorCoParticipacao: return L.ValorCoParticipacao;
    default: return std::monostate{};
  }
}

// ---- reading -----------------------------------------------------------------------------------------

namespace {

// A null block and a binding without a node both count as missing.
bool Existe(const std::shared_ptr<xml::IXmlBinding>& ABloco) { return ABloco && ABloco->HasNode(); }

std::string Texto(const xml::Node<std::string>& AHandle) { return AHandle.ValueOrDefault(); }

double Numero(const xml::Node<xml::TDoubleKind>& AHandle) { return AHandle.ValueOrDefault(); }

}  // namespace

// Gives Ausente when the handle has no element or the node is not a tag, Valida when the element's
// text parses as a date, and Invalida with the text kept otherwise. A valid date is rebuilt from
// its year, month and day alone.
TDataCelula DataCelulaDe(const xml::Node<xml::TDateKind>& AHandle) {
  TDataCelula celula;
  if (!AHandle.HasNode()) return celula;
  const std::shared_ptr<xml::IXmlNode> node = AHandle.GetNode();  // exists: nothing is created
  if (!node || !node->IsTagNode()) return celula;
  celula.Texto = node->Text();
  xml::TDate data = 0;
  if (node->TryGetDate(data)) {
    int ano = 0, mes = 0, dia = 0;
    xml::DecodeDate(data, ano, mes, dia);
    celula.Estado = TEstadoData::Valida;
    celula.Data = xml::EncodeDate(ano, mes, dia);
  } else {
    celula.Estado = TEstadoData::Invalida;
  }
  return celula;
}

namespace {

TDataCelula DataDe(const xml::Node<xml::TDateKind>& AHandle) { return DataCelulaDe(AHandle); }

constexpr const char* kNomeIndisponivel = "(indisponível a partir do TISS %s)";
constexpr const char* kVersaoSemNome = "4.00.00";

// Puts the version into the placeholder, giving "(indisponível a partir do TISS 4.00.00)".
std::string NomeIndisponivel() {
  std::string texto = kNomeIndisponivel;
  texto.replace(texto.find("%s"), 2, kVersaoSemNome);
  return texto;
}

// A kind outside the five cases gives "".
const char* TextoTipoGuia(TEnumTipoGuia ATipo) {
  switch (ATipo) {
    case tgConsulta: return "CONSULTA";
    case tgSPSADT: return "SP/SADT";
    case tgResumoInternacao: return "INTERNAÇÃO";
    case tgHonorarios: return "HONORÁRIOS";
    case tgOdonto: return "ODONTOLOGIA";
  }
  return "";
}

// The description of a code: the text at the code's position ("1" is the first), else empty.
template <size_t N>
std::string Descricao(const std::string& ACodigo, const std::array<const char*, N>& ATextos) {
  // Codes compare as exact text: "2" gives the second text, while "02", " 2", "0" or a code past
  // the array give "". For the ways of sending, "4" gives "PAPEL".
  for (size_t i = 0; i < N; ++i)
    if (ACodigo == std::to_string(i + 1)) return ATextos[i];
  return "";
}

const std::array<const char*, 3> kTiposRegistro = {"INCLUSÃO", "ALTERAÇÃO", "EXCLUSÃO"};
const std::array<const char*, 4> kFormasEnvio = {"PORTAL", "UPLOAD", "WEBSERVICE", "PAPEL"};
const std::array<const char*, 5> kTiposEvento = {"CONSULTA", "SP/SADT", "INTERNAÇÃO", "ODONTO", "HONORÁRIOS"};
const std::array<const char*, 4> kOrigensEvento = {"REDE CONTRATADA, REFERENCIADA OU CREDENCIADA",
                                                   "REDE PRÓPRIA: COOPERADOS", "REDE PRÓPRIA: DEMAIS PRESTADORES",
                                                   "REEMBOLSO AO BENEFICIÁRIO"};

// Only "1" and "3" have descriptions; any other code shows empty.
std::string DescricaoSexo(const std::string& ACodigo) {
  if (ACodigo == "1") return "MASCULINO";
  if (ACodigo == "3") return "FEMININO";
  return "";
}

// Builds one lot-of-guides row from the guide's blocks; a block that is missing or not readable
// leaves its fields empty and its dates Ausente.
TGuiaTissLinha LinhaGuiaTiss(const std::string& AVersao, const std::shared_ptr<IGuiaTiss>& AGuia) {
  TGuiaTissLinha linha;
  linha.NodeId = NodeIdDe(*AGuia);
  linha.NumeroGuiaPrestador = AGuia->NumeroGuia();
  const TBlocosGuia blocos = BlocosDaGuia(AGuia);
  linha.TipoGuia = TextoTipoGuia(blocos.TipoGuia);

  if (blocos.TipoGuia == tgConsulta) {
    // A consulta guide has a total only when its procedure carries a value.
    bool comValor = false;
    // Example: a consulta guide whose procedure has no value element keeps ValorTotal empty and
    // shows "" in the grid, while every other kind always takes ValorTotalGuia.
    if (blocos.Legivel(blocos.AtendimentoConsulta)) {
      const auto procedimento = blocos.AtendimentoConsulta->Procedimento();
      comValor = blocos.Legivel(procedimento) && procedimento->ValorProcedimento().HasNode();
    }
    if (comValor) linha.ValorTotal = AGuia->ValorTotalGuia();
  } else {
    linha.ValorTotal = AGuia->ValorTotalGuia();
  }

  // Versions ordering before "4.00.00" read the name, such as "3.05.00"; from "4.00.00" on the
  // name cell holds the notice even when the beneficiary block cannot be read.
  const bool comNome = CompareVersion(AVersao, kVersaoSemNome) < 0;
  if (blocos.Legivel(blocos.Beneficiario)) {
    linha.BeneficiarioNumeroCarteira = Texto(blocos.Beneficiario->NumeroCarteira());
    if (comNome) linha.BeneficiarioNome = Texto(blocos.Beneficiario->NomeBeneficiario());
  }
  if (!comNome) linha.BeneficiarioNome = NomeIndisponivel();

  // Without the authorisation block the four authorisation fields keep their empty values.
  if (blocos.Autorizacao && blocos.Legivel(blocos.Autorizacao)) {
    linha.AutorizacaoNumeroGuiaOperadora = Texto(blocos.Autorizacao->NumeroGuiaOperadora());
    linha.AutorizacaoData = DataDe(blocos.Autorizacao->DataAutorizacao());
    linha.AutorizacaoSenha = Texto(blocos.Autorizacao->Senha());
    linha.AutorizacaoDataValidade = DataDe(blocos.Autorizacao->DataValidadeSenha());
  }
  return linha;
}

// Stops at the first missing level: with no beneficiary every field stays empty, and with no
// identification only the plan registration is filled.
void LerBeneficiario(IGuiaMonitoramento& AGuia, TGuiaMonitoramentoLinha& ALinha) {
  const auto beneficiario = AGuia.Beneficiario();
  if (!Existe(beneficiario)) return;
  ALinha.BeneficiarioRegistroPlano = Texto(beneficiario->NumeroRegistroPlano());
  const auto identificacao = beneficiario->IdentificacaoBeneficiario();
  if (!Existe(identificacao)) return;
  ALinha.BeneficiarioNumeroCartao = Texto(identificacao->NumeroCartaoNacionalSaude());
  // The versions that keep sex, birth date and municipality flat in identBeneficiario present them
  // through an adapter over it (which exists here): read them as well.
  const auto semCartao = identificacao->DadosSemCartao();
  // This level is tested with Legivel rather than Existe.
  if (!Legivel(semCartao)) return;
  ALinha.BeneficiarioSexo = Texto(semCartao->Sexo());
  ALinha.BeneficiarioSexoDescricao = DescricaoSexo(ALinha.BeneficiarioSexo);
  ALinha.BeneficiarioDataNascimento = DataDe(semCartao->DataNascimento());
  ALinha.BeneficiarioMunicipioResidencia = Texto(semCartao->MunicipioResidencia());
}

// A procedure row carries the node id of its guide, and its Ordem is set by the caller.
TProcedimentoMonitoramentoLinha LinhaProcedimento(int64_t ANodeIdGuia, IProcedimentoMonitoramento& AProcedimento) {
  TProcedimentoMonitoramentoLinha linha;
  linha.NodeId = ANodeIdGuia;
  const auto identificacao = AProcedimento.Identificacao();
  if (Existe(identificacao)) {
    linha.CodigoTabela = Texto(identificacao->CodigoTabela());
    const auto codigo = identificacao->Procedimento();
    if (Existe(codigo)) {
      linha.GrupoProcedimento = Texto(codigo->GrupoProcedimento());
      linha.CodigoProcedimento = Texto(codigo->CodigoProcedimento());
    }
  }
  const auto denteRegiao = AProcedimento.DenteRegiao();
  if (Existe(denteRegiao)) {
    linha.CodigoDente = Texto(denteRegiao->CodigoDente());
    linha.CodigoRegiao = Texto(denteRegiao->CodigoRegiao());
  }
  // The tooth face and the six amounts are read from the procedure itself whether or not the
  // identification and tooth blocks exist.
  linha.DenteFace = Texto(AProcedimento.DenteFace());
  linha.QuantidadeInformada = Numero(AProcedimento.QuantidadeInformada());
  linha.ValorInformado = Numero(AProcedimento.ValorInformado());
  linha.QuantidadePaga = Numero(AProcedimento.QuantidadePaga());
  linha.ValorPagoProc = Numero(AProcedimento.ValorPagoProc());
  linha.ValorPagoFornecedor = Numero(AProcedimento.ValorPagoFornecedor());
  linha.ValorCoParticipacao = Numero(AProcedimento.ValorCoParticipacao());
  return linha;
}

TGuiaMonitoramentoLinha LinhaGuiaMonitoramento(IGuiaMonitoramento& AGuia) {
  TGuiaMonitoramentoLinha linha;
  linha.NodeId = NodeIdDe(AGuia);
  linha.TipoRegistro = Texto(AGuia.TipoRegistro());
  // Example: TipoRegistro "2" gives "ALTERAÇÃO"; an absent element reads as "" and gets no
  // description.
  linha.TipoRegistroDescricao = Descricao(linha.TipoRegistro, kTiposRegistro);
  // The paper indicator of the older versions stands for the fourth way of sending; the description
  // follows formaEnvio alone.
  const xml::Node<std::string> formaEnvio = AGuia.FormaEnvio();
  // Example: with no formaEnvio and the paper indicator "S", FormaEnvio becomes "4" while its
  // description stays empty.
  if (formaEnvio.HasNode())
    linha.FormaEnvio = formaEnvio.ValueOrDefault();
  else if (Texto(AGuia.IndicadorEnvioPapel()) == "S")
    linha.FormaEnvio = "4";
  linha.FormaEnvioDescricao = Descricao(Texto(formaEnvio), kFormasEnvio);

  const auto contratado = AGuia.ContratadoExecutante();
  if (Existe(contratado)) {
    linha.ContratadoCNES = Texto(contratado->CNES());
    linha.ContratadoIdentificador = Texto(contratado->IdentificadorExecutante());
    linha.ContratadoCnpjCpf = Texto(contratado->CodigoCnpjCpf());
    linha.ContratadoMunicipioExecutante = Texto(contratado->MunicipioExecutante());
  }
  // The length is counted in UTF-16 units: exactly 14 formats as CNPJ, and any other length, empty
  // included, goes to CPF.
  linha.ContratadoCnpjCpfFormatado = xml::Utf16Length(linha.ContratadoCnpjCpf) == 14
                                         ? TFormatador::CNPJ(linha.ContratadoCnpjCpf)
                                         : TFormatador::CPF(linha.ContratadoCnpjCpf);

  LerBeneficiario(AGuia, linha);

  // Event type "3" gives "INTERNAÇÃO"; origin "4" gives "REEMBOLSO AO BENEFICIÁRIO".
  linha.GuiaTipoEvento = Texto(AGuia.TipoEventoAtencao());
  linha.GuiaTipoEventoDescricao = Descricao(linha.GuiaTipoEvento, kTiposEvento);
  linha.GuiaOrigemEvento = Texto(AGuia.OrigemEventoAtencao());
  linha.GuiaOrigemEventoDescricao = Descricao(linha.GuiaOrigemEvento, kOrigensEvento);
  linha.GuiaNumeroPrestador = Texto(AGuia.NumeroGuiaPrestador());
  linha.GuiaNumeroOperadora = Texto(AGuia.NumeroGuiaOperadora());
  linha.GuiaIdentificacaoReembolso = Texto(AGuia.IdentificacaoReembolso());

  linha.DataRealizacao = DataDe(AGuia.DataRealizacao());
  linha.DataProtocoloCobranca = DataDe(AGuia.DataProtocoloCobranca());
  linha.DataPagamento = DataDe(AGuia.DataPagamento());
  linha.DataProcessamentoGuia = DataDe(AGuia.DataProcessamentoGuia());

  linha.TipoConsulta = Texto(AGuia.TipoConsulta());
  linha.CbosExecutante = Texto(AGuia.CboExecutante());
  linha.TipoInternacao = Texto(AGuia.TipoInternacao());
  linha.RegimeInternacao = Texto(AGuia.RegimeInternacao());
  linha.TipoAtendimento = Texto(AGuia.TipoAtendimento());
  linha.TipoFaturamento = Texto(AGuia.TipoFaturamento());
  linha.MotivoSaida = Texto(AGuia.MotivoSaida());

  // The declarations columns hold how many declaration items each list has.
  linha.DeclaracoesNascido = AGuia.DeclaracaoNascido()->Count();
  linha.DeclaracoesObito = AGuia.DeclaracaoObito()->Count();

  const auto valores = AGuia.ValoresGuia();
  if (Existe(valores)) {
    linha.ValorTotalInformado = Numero(valores->ValorTotalInformado());
    linha.ValorProcessado = Numero(valores->ValorProcessado());
    linha.ValorTotalPagoProcedimentos = Numero(valores->ValorTotalPagoProcedimentos());
    linha.ValorTotalDiarias = Numero(valores->ValorTotalDiarias());
    linha.ValorTotalTaxas = Numero(valores->ValorTotalTaxas());
    linha.ValorTotalMateriais = Numero(valores->ValorTotalMateriais());
    linha.ValorTotalOPME = Numero(valores->ValorTotalOPME());
    linha.ValorTotalMedicamentos = Numero(valores->ValorTotalMedicamentos());
    linha.ValorGlosaGuia = Numero(valores->ValorGlosaGuia());
    linha.ValorPagoGuia = Numero(valores->ValorPagoGuia());
    linha.ValorPagoFornecedores = Numero(valores->ValorPagoFornecedores());
    linha.ValorTotalTabelaPropria = Numero(valores->ValorTotalTabelaPropria());
    // Unlike the other totals, which read as the handle's default when absent, the
    // co-participation total stays empty without its element.
    const xml::Node<xml::TDoubleKind> coParticipacao = valores->ValorTotalCoParticipacao();
    if (coParticipacao.HasNode()) linha.ValorTotalCoParticipacao = coParticipacao.ValueOrDefault();
  }

  const auto procedimentos = AGuia.Procedimentos()->AsReadOnlyList();
  linha.Procedimentos.reserve(procedimentos.size());
  // Each guide's procedures are numbered from 1 again.
  for (size_t j = 0; j < procedimentos.size(); ++j) {
    linha.Procedimentos.push_back(LinhaProcedimento(linha.NodeId, *procedimentos[j]));
    linha.Procedimentos.back().Ordem = static_cast<int32_t>(j + 1);
  }
  return linha;
}

}  // namespace

// Ordem is the guide's position in AGuias from 1, set after the row is built.
std::vector<TGuiaTissLinha> PreencherGuiasTiss(const std::string& AVersao,
                                               const std::vector<std::shared_ptr<IGuiaTiss>>& AGuias) {
  std::vector<TGuiaTissLinha> linhas;
  linhas.reserve(AGuias.size());
  for (size_t i = 0; i < AGuias.size(); ++i) {
    linhas.push_back(LinhaGuiaTiss(AVersao, AGuias[i]));
    linhas.back().Ordem = static_cast<int32_t>(i + 1);
  }
  return linhas;
}

// The band shows unless every guide is consulta: [consulta, SP/SADT] gives true, [consulta,
// consulta] gives false, and an empty list gives true.
bool TratarColunasGridGuiasTiss(const std::vector<std::shared_ptr<IGuiaTiss>>& AGuias) {
  if (AGuias.empty() || AGuias.front()->TipoGuia() != tgConsulta) return true;
  for (const auto& guia : AGuias)
    if (guia->TipoGuia() != tgConsulta) return true;
  return false;
}

std::vector<TGuiaMonitoramentoLinha> PreencherGuiasMonitoramento(
    const std::vector<std::shared_ptr<IGuiaMonitoramento>>& AGuias) {
  std::vector<TGuiaMonitoramentoLinha> linhas;
  linhas.reserve(AGuias.size());
  for (size_t i = 0; i < AGuias.size(); ++i) {
    linhas.push_back(LinhaGuiaMonitoramento(*AGuias[i]));
    linhas.back().Ordem = static_cast<int32_t>(i + 1);
  }
  return linhas;
}

// Uses the node already present first; otherwise asks for the node only when HasNode says it
// exists; -1 when neither gives one.
int64_t NodeIdDe(xml::IXmlBinding& ABinding) {
  if (xml::IXmlNode* node = ABinding.PresentNode()) return node->Id();
  const std::shared_ptr<xml::IXmlNode> node = ABinding.HasNode() ? ABinding.Node() : nullptr;
  return node ? node->Id() : -1;
}

// ---- the tab after a run -----------------------------------------------------------------------------

std::shared_ptr<ILoteGuias> LoteGuiasDe(IArquivoTiss& AArquivo) {
  if (AArquivo.TipoArquivo() != taMensagemTISS || AArquivo.TipoTransacao() != tmEnvioLoteGuias) return nullptr;
  auto* mensagem = dynamic_cast<IMensagemTiss*>(&AArquivo);
  if (!mensagem) return nullptr;
  const auto prestador = mensagem->PrestadorParaOperadora();
  if (!Existe(prestador)) return nullptr;
  const auto lote = prestador->LoteGuias();
  if (!Existe(lote) || !Existe(lote->GuiasTiss())) return nullptr;
  return lote;
}

// Needs a monitoring file with a monitoring transaction and its operator-to-agency block; a failed
// step gives an empty list.
std::vector<std::shared_ptr<IGuiaMonitoramento>> GuiasMonitoramentoDe(IArquivoTiss& AArquivo) {
  if (AArquivo.TipoArquivo() != taMonitoramento || AArquivo.TipoTransacao() != tmMonitoramento) return {};
  auto* monitoramento = dynamic_cast<IMonitoramento*>(&AArquivo);
  if (!monitoramento) return {};
  const auto operadora = monitoramento->OperadoraParaAns();
  if (!Existe(operadora)) return {};
  return operadora->GuiasMonitoramento()->AsReadOnlyList();
}

// The lot is tried first, and a lot without guides gives Nenhuma without looking for monitoring
// guides. On Nenhuma AListas is left untouched, and BandaAutorizacaoVisivel is set only for the
// lot-of-guides tab.
TAbaGuias ExibirGuias(IArquivoTiss& AArquivo, TListasGuias& AListas) {
  if (const auto lote = LoteGuiasDe(AArquivo)) {
    const auto guias = lote->Guias();
    if (guias.empty()) return TAbaGuias::Nenhuma;
    AListas.GuiasTiss = PreencherGuiasTiss(AArquivo.Versao(), guias);
    AListas.BandaAutorizacaoVisivel = TratarColunasGridGuiasTiss(guias);
    return TAbaGuias::GuiasTiss;
  }
  const auto guias = GuiasMonitoramentoDe(AArquivo);
  if (guias.empty()) return TAbaGuias::Nenhuma;
  AListas.GuiasMonitoramento = PreencherGuiasMonitoramento(guias);
  return TAbaGuias::GuiasMonitoramento;
}

}  // namespace quelvar
