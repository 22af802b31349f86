// The records exchanged with the vendor's web service. Each travels as a JSON object whose members are
// named after the fields, in field order; date-times are written "yyyy-mm-ddThh:nn:ss".
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/exceptions.h"

namespace quelvar {

// The service's answer cannot be read as the records it should hold.
VEXO_DECLARE_EXCEPTION(EInvalidResponse, EQuelvarException);

// One usage event.
struct TLogGeralDTO {
  std::string Id;
  std::string SolicitacaoId;
  std::string RegistroId;
  std::string DataHora;  // "yyyy-mm-ddThh:nn:ss"; empty is the zero date-time
  std::string Usuario;
  std::string Tipo;
  std::string Subtipo;
  std::string Historico;
  std::string Sistema;
  std::string VersaoSistema;
  std::string MachineGuid;
  std::string EstacaoSerialHd;
  std::string EstacaoSistemaOperacional;
  std::string EstacaoIp;
  std::string EstacaoHostname;
  std::string EstacaoUsername;

  nlohmann::ordered_json ToJson() const;
};

// One validation run of the workstation.
struct TValidacaoInfoDTO {
  std::string Arquivo;
  std::string TamanhoArquivo;
  int ElapsedTime = 0;
  std::string VersaoTISS;
  std::string TipoTransacao;
  std::string SequencialTransacao;
  std::string DataRegistroTransacao;
  std::string HoraRegistroTransacao;
  std::string TipoIdentificacaoPrestador;
  std::string IdentificaoPrestador;
  std::string NomePrestador;
  std::string CnesPrestador;
  std::string Operadora;
  std::string VersaoSistema;

  nlohmann::ordered_json ToJson() const;
};

// One vendor message as the util service sends it.
struct TMensagemDTO {
  std::string Id;
  bool Publicada = false;
  std::string Categoria;
  std::string Prioridade;
  std::string Remetente;
  std::string DataHora;  // as received
  std::string Assunto;
  std::string TipoConteudo;
  std::string Conteudo;
  std::string LinkLabel;
  std::string LinkUrl;

  nlohmann::ordered_json ToJson() const;
  // A member of the wrong type raises EInvalidResponse, and so does a member the record does not have
  // unless AIgnoreUnknownProperties. Missing or null members keep their empty value.
  static TMensagemDTO FromJson(const nlohmann::json& AJson, bool AIgnoreUnknownProperties);
};

// The list of ListMensagens: a JSON array of messages, or an object holding it as "value".
std::vector<TMensagemDTO> MensagensFromJson(const std::string& ABody, bool AIgnoreUnknownProperties);

// The zero date-time as the records carry it.
inline constexpr const char* kDataHoraZero = "1899-12-30T00:00:00";

}  // namespace quelvar
