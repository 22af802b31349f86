/*
 * Converts the service records to and from JSON with nlohmann::json. The ToJson methods build
 * ordered_json objects, which keep insertion order, so members come out in field order. Reading
 * runs from MensagensFromJson, which locates the array, to TMensagemDTO::FromJson for each item.
 * That method checks member names against kMensagemMembers and reads each value through TextMember
 * or BoolMember.
 */
#include "app/core/dto.h"

#include <string_view>

namespace quelvar {
namespace {

using nlohmann::json;

// A missing or null member reads as the empty text; any other non-string, a number for example,
// raises EInvalidResponse naming the member.
std::string TextMember(const json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || it->is_null()) return {};
  if (!it->is_string()) throw EInvalidResponse(std::string("Membro \"") + name + "\" não é um texto.");
  return it->get<std::string>();
}

// The same rules as TextMember, with false for a missing or null member.
bool BoolMember(const json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || it->is_null()) return false;
  if (!it->is_boolean()) throw EInvalidResponse(std::string("Membro \"") + name + "\" não é um valor lógico.");
  return it->get<bool>();
}

// The names FromJson accepts when unknown members are not ignored, compared case-sensitively; a
// new member of TMensagemDTO must be added here too.
const char* const kMensagemMembers[] = {"Id",      "Publicada",    "Categoria", "Prioridade", "Remetente", "DataHora",
                                       "Assunto", "TipoConteudo", "Conteudo",  "LinkLabel",  "LinkUrl"};

}  // namespace

nlohmann::ordered_json TLogGeralDTO::ToJson() const {
  nlohmann::ordered_json j;
  j["Id"] = Id;
  j["SolicitacaoId"] = SolicitacaoId;
  j["RegistroId"] = RegistroId;
  j["DataHora"] = DataHora.empty() ? std::string(kDataHoraZero) : DataHora;
  j["Usuario"] = Usuario;
  j["Tipo"] = Tipo;
  j["Subtipo"] = Subtipo;
  j["Historico"] = Historico;
  j["Sistema"] = Sistema;
  j["VersaoSistema"] = VersaoSistema;
  j["MachineGuid"] = MachineGuid;
  j["EstacaoSerialHd"] = EstacaoSerialHd;
  j["EstacaoSistemaOperacional"] = EstacaoSistemaOperacional;
  j["EstacaoIp"] = EstacaoIp;
  j["EstacaoHostname"] = EstacaoHostname;
  j["EstacaoUsername"] = EstacaoUsername;
  return j;
}

nlohmann::ordered_json TValidacaoInfoDTO::ToJson() const {
  nlohmann::ordered_json j;
  j["Arquivo"] = Arquivo;
  j["TamanhoArquivo"] = TamanhoArquivo;
  j["ElapsedTime"] = ElapsedTime;
  j["VersaoTISS"] = VersaoTISS;
  j["TipoTransacao"] = TipoTransacao;
  j["SequencialTransacao"] = SequencialTransacao;
  j["DataRegistroTransacao"] = DataRegistroTransacao;
  j["HoraRegistroTransacao"] = HoraRegistroTransacao;
  j["TipoIdentificacaoPrestador"] = TipoIdentificacaoPrestador;
  j["IdentificaoPrestador"] = IdentificaoPrestador;
  j["NomePrestador"] = NomePrestador;
  j["CnesPrestador"] = CnesPrestador;
  j["Operadora"] = Operadora;
  j["VersaoSistema"] = VersaoSistema;
  return j;
}

nlohmann::ordered_json TMensagemDTO::ToJson() const {
  nlohmann::ordered_json j;
  j["Id"] = Id;
  j["Publicada"] = Publicada;
  j["Categoria"] = Categoria;
  j["Prioridade"] = Prioridade;
  j["Remetente"] = Remetente;
  j["DataHora"] = DataHora;
  j["Assunto"] = Assunto;
  j["TipoConteudo"] = TipoConteudo;
  j["Conteudo"] = Conteudo;
  j["LinkLabel"] = LinkLabel;
  j["LinkUrl"] = LinkUrl;
  return j;
}

TMensagemDTO TMensagemDTO::FromJson(const nlohmann::json& AJson, bool AIgnoreUnknownProperties) {
  if (!AJson.is_object()) throw EInvalidResponse("Mensagem não é um objeto JSON.");
  // The whole object is checked before any member is read, so one unknown name rejects the message
  // even when all its known members are valid.
  if (!AIgnoreUnknownProperties) {
    for (auto it = AJson.begin(); it != AJson.end(); ++it) {
      bool known = false;
      for (const char* name : kMensagemMembers) known = known || it.key() == name;
      if (!known) throw EInvalidResponse("Membro desconhecido \"" + it.key() + "\".");
    }
  }
  TMensagemDTO m;
  m.Id = TextMember(AJson, "Id");
  m.Publicada = BoolMember(AJson, "Publicada");
  m.Categoria = TextMember(AJson, "Categoria");
  m.Prioridade = TextMember(AJson, "Prioridade");
  m.Remetente = TextMember(AJson, "Remetente");
  m.DataHora = TextMember(AJson, "DataHora");
  m.Assunto = TextMember(AJson, "Assunto");
  m.TipoConteudo = TextMember(AJson, "TipoConteudo");
  m.Conteudo = TextMember(AJson, "Conteudo");
  m.LinkLabel = TextMember(AJson, "LinkLabel");
  m.LinkUrl = TextMember(AJson, "LinkUrl");
  return m;
}

std::vector<TMensagemDTO> MensagensFromJson(const std::string& ABody, bool AIgnoreUnknownProperties) {
  // With exceptions turned off, text that is not JSON comes back as a discarded value instead of
  // throwing, so it becomes an EInvalidResponse below.
  json parsed = json::parse(ABody, nullptr, false);
  if (parsed.is_discarded()) throw EInvalidResponse("A resposta do serviço não é JSON.");
  const json* list = &parsed;
  if (parsed.is_object()) {
    auto it = parsed.find("value");
    if (it == parsed.end()) throw EInvalidResponse("A resposta do serviço não tem a lista de mensagens.");
    // list now points into parsed, which lives until the function returns.
    list = &*it;
  }
  if (!list->is_array()) throw EInvalidResponse("A lista de mensagens não é um vetor JSON.");
  std::vector<TMensagemDTO> mensagens;
  mensagens.reserve(list->size());
  // One invalid item raises out of the loop, so the whole list is rejected, not just that message.
  for (const auto& item : *list) mensagens.push_back(TMensagemDTO::FromJson(item, AIgnoreUnknownProperties));
  return mensagens;
}

}  // namespace quelvar
