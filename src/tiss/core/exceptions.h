// Errors that stop an operation on a TISS file as a whole. The controller turns each one that reaches a
// validation run into one error finding without position, so the texts are what the user reads.
// Texts taken from the file (versions, element names) are joined in as data, never used as formats, and
// shown as findings show values (cut when longer than any real one).
#pragma once

#include <string>
#include <string_view>

#include "xml/exceptions.h"
#include "xml/message.h"

namespace vexo::tiss {

VEXO_DECLARE_EXCEPTION(ETissException, Exception);

// The header carries no version text.
class ETissVersionNotFound : public ETissException {
public:
  ETissVersionNotFound() : ETissException("Versão do TISS não encontrada no arquivo XML.") {}
  std::string ClassName() const override { return "ETissVersionNotFound"; }
};

// The version's root class does not bind the file's kind; `versao` is that class's version text.
class ETissMessageNotImplemented : public ETissException {
public:
  explicit ETissMessageNotImplemented(const std::string& versao)
      : ETissException("Tipo de arquivo TISS não implementado na versão " + versao + " do TISS.") {}
  std::string ClassName() const override { return "ETissMessageNotImplemented"; }
};

// No root class has the file's version; the caller may read which version it was.
class ETissVersionNotSupported : public ETissException {
public:
  explicit ETissVersionNotSupported(const std::string& versao)
      : ETissException("Versão " + xml::ShownValue(versao) + " do TISS não suportada."), FVersao(versao) {}
  std::string ClassName() const override { return "ETissVersionNotSupported"; }
  const std::string& Versao() const { return FVersao; }

private:
  std::string FVersao;
};

class ESchemaNotFound : public ETissException {
public:
  explicit ESchemaNotFound(const std::string& schemaFile)
      : ETissException("Schema file " + schemaFile + " not found") {}
  std::string ClassName() const override { return "ESchemaNotFound"; }
};

// Declared for schema problems; the caller gives the text.
VEXO_DECLARE_EXCEPTION(EInvalidSchema, ETissException);

// The root element names no kind of TISS file. Only the local name is shown, whatever prefix the
// file gave it (a qualified name is cut to the part after its first ":" and before any second one).
class EInvalidTissFile : public ETissException {
public:
  explicit EInvalidTissFile(std::string_view rootName)
      : ETissException("O elemento raíz <" + xml::ShownValue(LocalPart(rootName)) +
                       "> não é reconhecido como sendo de um tipo de arquivo TISS válido.") {}
  std::string ClassName() const override { return "EInvalidTissFile"; }

private:
  static std::string LocalPart(std::string_view name) {
    const size_t colon = name.find(':');
    if (colon == std::string_view::npos) return std::string(name);
    name.remove_prefix(colon + 1);
    return std::string(name.substr(0, name.find(':')));
  }
};

// A rule that needs the TUSS object manager was given none, or a TUSS table has no entity.
class EValidationException : public ETissException {
public:
  explicit EValidationException(const std::string& message) : ETissException(message) {}
  std::string ClassName() const override { return "EValidationException"; }

  static EValidationException ManagerNotDefined() {
    return EValidationException("Manager not defined.");
  }
  static EValidationException TabelaSemEntidade(const std::string& tabela) {
    return EValidationException("Tabela " + tabela + " do TISS não possui entidade correspondente.");
  }
};

// A rule's finding was created without the validation that produced it; `className` is the class
// name of the finding.
class EValidationNotDefinedInMessageException : public ETissException {
public:
  explicit EValidationNotDefinedInMessageException(const std::string& className)
      : ETissException("Validação não definida na mensagem do tipo " + className) {}
  std::string ClassName() const override { return "EValidationNotDefinedInMessageException"; }
};

// The kind of claim form of a batch that holds none.
class ELoteGuiasNotFound : public ETissException {
public:
  ELoteGuiasNotFound()
      : ETissException(
            "Como o tipo da transação foi definida como sendo \"ENVIO_LOTE_GUIAS\", é necessário que o XML "
            "contenha um lote com pelo menos uma guia TISS. Porém, não foram localizadas guias TISS no "
            "conteúdo do XML.") {}
  std::string ClassName() const override { return "ELoteGuiasNotFound"; }
};

}  // namespace vexo::tiss
