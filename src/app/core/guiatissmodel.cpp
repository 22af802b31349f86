/*
 * Moves the fields of one TISS guide between its XML blocks and the guide dialog. Static tables
 * give the dialog's groups and items and the five care regimes. Which groups and items show
 * depends on which blocks the guide has and on whether its TISS version comes before 4.00.00. Ler
 * reads the blocks into a TValoresGuiaTiss and keeps that copy. Gravar compares the dialog's
 * values with that copy and writes only the fields that changed, calling Ler itself when no read
 * has happened yet.
 */
#include "app/core/guiatissmodel.h"

#include <cstdio>

#include "tiss/core/numbers.h"

namespace quelvar {

using namespace vexo::tiss;
namespace xml = vexo::xml;

namespace {

constexpr const char* kVersao4 = "4.00.00";

constexpr TItemDialogoGuia kItensGuia[] = {
    {TCampoDialogoGuia::NumeroGuia, "Número da Guia:", TTipoItemDialogo::Texto, 20},
};
constexpr TItemDialogoGuia kItensBeneficiario[] = {
    {TCampoDialogoGuia::NumeroCarteira, "Número da Carteira:", TTipoItemDialogo::Texto, 20},
    {TCampoDialogoGuia::Nome, "Nome:", TTipoItemDialogo::Texto, 70},
};
constexpr TItemDialogoGuia kItensAutorizacao[] = {
    {TCampoDialogoGuia::NumeroGuiaOperadora, "Número Guia Operadora:", TTipoItemDialogo::Texto, 20},
    {TCampoDialogoGuia::DataAutorizacao, "Data Autorização:", TTipoItemDialogo::Data, 0},
    {TCampoDialogoGuia::Senha, "Senha:", TTipoItemDialogo::Texto, 20},
    {TCampoDialogoGuia::ValidadeSenha, "Validade Senha:", TTipoItemDialogo::Data, 0},
};
constexpr TItemDialogoGuia kItensAtendimento[] = {
    {TCampoDialogoGuia::RegimeAtendimento, "Regime de Atendimento:", TTipoItemDialogo::Lista, 0},
};

// "Dados do Benefiário" is the caption as the dialog has always written it.
constexpr TGrupoDialogoGuia kGrupos[] = {
    {TGrupoDialogo::DadosGuia, "Dados da Guia", kItensGuia},
    {TGrupoDialogo::DadosBeneficiario, "Dados do Benefiário", kItensBeneficiario},
    {TGrupoDialogo::DadosAutorizacao, "Dados da Autorização", kItensAutorizacao},
    {TGrupoDialogo::DadosAtendimento, "Dados do Atendimento", kItensAtendimento},
};

// A regime's index here is its code minus one, so code "03" is index 2.
const std::array<const char*, 5> kRegimes = {"01 - Ambulatorial", "02 - Domiciliar", "03 - Internação",
                                             "04 - Pronto Socorro", "05 - Telessaúde"};

// The integer a text holds (an optional sign and decimal digits), or nothing.
std::optional<int> Inteiro(const std::string& ATexto) {
  size_t i = 0;
  bool negativo = false;
  if (i < ATexto.size() && (ATexto[i] == '+' || ATexto[i] == '-')) negativo = ATexto[i++] == '-';
  // A lone sign, an empty text or more than nine digits gives nothing; nine digits always fit in
  // an int, so the loop cannot overflow.
  if (i == ATexto.size() || ATexto.size() - i > 9) return std::nullopt;
  int valor = 0;
  for (; i < ATexto.size(); ++i) {
    if (ATexto[i] < '0' || ATexto[i] > '9') return std::nullopt;
    valor = valor * 10 + (ATexto[i] - '0');
  }
  return negativo ? -valor : valor;
}

std::optional<xml::TDate> DataDoCampo(const TDataCelula& ACelula) {
  // A date cell in any state other than Valida gives no date, so the dialog shows that field
  // empty.
  if (ACelula.Estado == TEstadoData::Valida) return ACelula.Data;
  return std::nullopt;
}

void Escrever(const xml::Node<std::string>& AHandle, const std::string& AValor) { AHandle.SetValue(AValor); }

}  // namespace

// The blocks are found from the guide once, here; Ler and Gravar check the guide for null before
// they use the blocks.
TGuiaTissModel::TGuiaTissModel(std::string AVersaoTiss, std::shared_ptr<IGuiaTiss> AGuia)
    : FVersaoTiss(std::move(AVersaoTiss)), FGuia(std::move(AGuia)), FBlocos(BlocosDaGuia(FGuia)) {}

std::span<const TGrupoDialogoGuia> TGuiaTissModel::Grupos() { return kGrupos; }

const std::array<const char*, 5>& TGuiaTissModel::ItensRegimeAtendimento() { return kRegimes; }

// When CompareVersion places the version below "4.00.00", the Nome item shows and the care group
// is hidden.
bool TGuiaTissModel::AntesDaVersao4() const { return CompareVersion(FVersaoTiss, kVersao4) < 0; }

std::shared_ptr<xml::IXmlBinding> TGuiaTissModel::BlocoAtendimento() const {
  // When the guide has both blocks, the consultation block is used.
  if (FBlocos.AtendimentoConsulta) return FBlocos.AtendimentoConsulta;
  return FBlocos.Atendimento;
}

bool TGuiaTissModel::GrupoVisivel(TGrupoDialogo AGrupo) const {
  switch (AGrupo) {
    case TGrupoDialogo::DadosGuia:
    case TGrupoDialogo::DadosBeneficiario:
      return true;
    case TGrupoDialogo::DadosAutorizacao:
      return FBlocos.Autorizacao != nullptr;
    case TGrupoDialogo::DadosAtendimento:
      return !AntesDaVersao4() && BlocoAtendimento() != nullptr;
  }
  // Reached only for a value outside the enumeration.
  return false;
}

bool TGuiaTissModel::ItemVisivel(TCampoDialogoGuia ACampo) const {
  switch (ACampo) {
    case TCampoDialogoGuia::NumeroGuia:
    case TCampoDialogoGuia::NumeroCarteira:
      return true;
    case TCampoDialogoGuia::Nome:
      return AntesDaVersao4();
    case TCampoDialogoGuia::NumeroGuiaOperadora:
    case TCampoDialogoGuia::DataAutorizacao:
    case TCampoDialogoGuia::Senha:
    case TCampoDialogoGuia::ValidadeSenha:
      return GrupoVisivel(TGrupoDialogo::DadosAutorizacao);
    case TCampoDialogoGuia::RegimeAtendimento:
      return GrupoVisivel(TGrupoDialogo::DadosAtendimento);
  }
  return false;
}

TValoresGuiaTiss TGuiaTissModel::Ler() {
  TValoresGuiaTiss valores;
  // The date cells from any earlier read are cleared first, so a guide with no readable
  // authorization block is left with empty cells.
  FDataAutorizacaoLida = {};
  FValidadeSenhaLida = {};
  // Without a guide, the default values are stored as the read values and returned.
  if (!FGuia) return *(FLidos = valores);
  valores.NumeroGuia = FGuia->NumeroGuia();
  if (FBlocos.Legivel(FBlocos.Beneficiario)) {
    valores.NumeroCarteira = FBlocos.Beneficiario->NumeroCarteira().ValueOrDefault();
    if (ItemVisivel(TCampoDialogoGuia::Nome))
      valores.Nome = FBlocos.Beneficiario->NomeBeneficiario().ValueOrDefault();
  }
  // The null check comes before Legivel because the authorization block may be absent.
  if (FBlocos.Autorizacao && FBlocos.Legivel(FBlocos.Autorizacao)) {
    valores.NumeroGuiaOperadora = FBlocos.Autorizacao->NumeroGuiaOperadora().ValueOrDefault();
    FDataAutorizacaoLida = DataCelulaDe(FBlocos.Autorizacao->DataAutorizacao());
    valores.DataAutorizacao = DataDoCampo(FDataAutorizacaoLida);
    valores.Senha = FBlocos.Autorizacao->Senha().ValueOrDefault();
    FValidadeSenhaLida = DataCelulaDe(FBlocos.Autorizacao->DataValidadeSenha());
    valores.ValidadeSenha = DataDoCampo(FValidadeSenhaLida);
  }
  if (GrupoVisivel(TGrupoDialogo::DadosAtendimento) && FBlocos.Legivel(BlocoAtendimento())) {
    const xml::Node<std::string> regime = FBlocos.AtendimentoConsulta
                                              ? FBlocos.AtendimentoConsulta->RegimeAtendimento()
                                              : FBlocos.Atendimento->RegimeAtendimento();
    if (regime.HasNode()) {
      // A regime text that is not a number from 1 to 5 leaves RegimeAtendimento as
      // TValoresGuiaTiss starts it: "03" gives 2, while "07" or "3a" give nothing.
      const std::optional<int> n = Inteiro(regime.ValueOrDefault());
      if (n && *n >= 1 && *n <= static_cast<int>(kRegimes.size())) valores.RegimeAtendimento = *n - 1;
    }
  }
  FLidos = valores;
  return valores;
}

void TGuiaTissModel::Gravar(const TValoresGuiaTiss& AValores) {
  if (!FGuia) return;
  // Without an earlier read, the current XML values become the baseline, so fields that did not
  // change are not rewritten.
  if (!FLidos) Ler();
  const TValoresGuiaTiss& lidos = *FLidos;

  // The guide number is compared with what FGuia->NumeroGuia gave but written to the header's
  // NumeroGuiaPrestador, and only when a header block exists.
  if (AValores.NumeroGuia != lidos.NumeroGuia && FBlocos.Cabecalho)
    Escrever(FBlocos.Cabecalho->NumeroGuiaPrestador(), AValores.NumeroGuia);

  if (FBlocos.Beneficiario) {
    if (AValores.NumeroCarteira != lidos.NumeroCarteira)
      Escrever(FBlocos.Beneficiario->NumeroCarteira(), AValores.NumeroCarteira);
    if (ItemVisivel(TCampoDialogoGuia::Nome) && AValores.Nome != lidos.Nome)
      Escrever(FBlocos.Beneficiario->NomeBeneficiario(), AValores.Nome);
  }

  if (const auto& autorizacao = FBlocos.Autorizacao) {
    // An empty operator guide number or password is never written, so these fields cannot be
    // cleared here; dates with no value are also left untouched.
    if (!AValores.NumeroGuiaOperadora.empty() && AValores.NumeroGuiaOperadora != lidos.NumeroGuiaOperadora)
      Escrever(autorizacao->NumeroGuiaOperadora(), AValores.NumeroGuiaOperadora);
    if (AValores.DataAutorizacao && AValores.DataAutorizacao != lidos.DataAutorizacao)
      autorizacao->DataAutorizacao().SetValue(*AValores.DataAutorizacao);
    if (!AValores.Senha.empty() && AValores.Senha != lidos.Senha) Escrever(autorizacao->Senha(), AValores.Senha);
    if (AValores.ValidadeSenha && AValores.ValidadeSenha != lidos.ValidadeSenha)
      autorizacao->DataValidadeSenha().SetValue(*AValores.ValidadeSenha);
  }

  // The index must be within the five regimes and differ from the one read; index 2 is written as
  // "03", its two-digit code.
  if (GrupoVisivel(TGrupoDialogo::DadosAtendimento) && AValores.RegimeAtendimento >= 0 &&
      AValores.RegimeAtendimento < static_cast<int>(kRegimes.size()) &&
      AValores.RegimeAtendimento != lidos.RegimeAtendimento) {
    char texto[16];
    std::snprintf(texto, sizeof texto, "%02d", AValores.RegimeAtendimento + 1);
    const xml::Node<std::string> regime = FBlocos.AtendimentoConsulta
                                              ? FBlocos.AtendimentoConsulta->RegimeAtendimento()
                                              : FBlocos.Atendimento->RegimeAtendimento();
    Escrever(regime, texto);
  }
}

}  // namespace quelvar
