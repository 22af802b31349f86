/*
 * Checks the exception types of the TISS core. Each exception is thrown, caught through
 * ETissException or the program-wide vexo::Exception, and its ClassName and what() text are
 * compared with fixed expectations. Most cases sit in one table run by a single loop, and a
 * failing row names its class in the failure message. Further tests check that version and file
 * texts from callers are inserted literally, untrimmed and with no printf-style reading. They also
 * check that EInvalidTissFile keeps only the local part of a prefixed root name.
 */
#include "tiss/core/exceptions.h"

#include <gtest/gtest.h>

#include <functional>

namespace vexo::tiss {
namespace {

// Throws the exception so that the test sees it the way a caller catching the family would.
std::pair<std::string, std::string> CatchAsTissException(const std::function<void()>& raise) {
  try {
    // raise() is expected to throw; if it returns normally, control falls through to the empty
    // pair below.
    raise();
  } catch (const ETissException& e) {
    // The expectations require ClassName() to report the thrown type, not ETissException, although
    // it is called through the base reference.
    return {e.ClassName(), e.what()};
  }
  // Reached only when raise() did not throw. No expected class name is empty, so that row then
  // fails.
  return {"", ""};
}

TEST(TissExceptions, CarryTheirClassNamesAndTexts) {
  struct Case {
    std::function<void()> raise;
    const char* class_name;
    const char* message;
  };
  // Factory calls such as EValidationException::ManagerNotDefined report EValidationException as
  // class name, so only the message tells those rows apart.
  const Case cases[] = {
      {[] { throw ETissVersionNotFound(); }, "ETissVersionNotFound",
       "Versão do TISS não encontrada no arquivo XML."},
      {[] { throw ETissMessageNotImplemented("2.01.03"); }, "ETissMessageNotImplemented",
       "Tipo de arquivo TISS não implementado na versão 2.01.03 do TISS."},
      {[] { throw ETissVersionNotSupported("9.99.99"); }, "ETissVersionNotSupported",
       "Versão 9.99.99 do TISS não suportada."},
      {[] { throw ESchemaNotFound("/schemas/tissV4_03_00.xsd"); }, "ESchemaNotFound",
       "Schema file /schemas/tissV4_03_00.xsd not found"},
      {[] { throw EInvalidSchema("bad"); }, "EInvalidSchema", "bad"},
      {[] { throw EInvalidTissFile("raiz"); }, "EInvalidTissFile",
       "O elemento raíz <raiz> não é reconhecido como sendo de um tipo de arquivo TISS válido."},
      {[] { throw EValidationException::ManagerNotDefined(); }, "EValidationException",
       "Manager not defined."},
      {[] { throw EValidationException::TabelaSemEntidade("99"); }, "EValidationException",
       "Tabela 99 do TISS não possui entidade correspondente."},
      {[] { throw EValidationNotDefinedInMessageException("TLoteGuiasValidationMessage"); },
       "EValidationNotDefinedInMessageException",
       "Validação não definida na mensagem do tipo TLoteGuiasValidationMessage"},
      {[] { throw ELoteGuiasNotFound(); }, "ELoteGuiasNotFound",
       "Como o tipo da transação foi definida como sendo \"ENVIO_LOTE_GUIAS\", é necessário que o XML "
       "contenha um lote com pelo menos uma guia TISS. Porém, não foram localizadas guias TISS no conteúdo "
       "do XML."},
      {[] { throw ETissException("x"); }, "ETissException", "x"},
  };
  for (const auto& c : cases) {
    const auto [class_name, message] = CatchAsTissException(c.raise);
    EXPECT_EQ(class_name, c.class_name);
    // The class name streamed after a failure identifies the row whose message differed.
    EXPECT_EQ(message, c.message) << c.class_name;
  }
}

TEST(TissExceptions, BelongToTheProgramsExceptionRoot) {
  try {
    // If ELoteGuiasNotFound did not derive from vexo::Exception, the throw would escape this catch
    // and gtest would fail the test on an uncaught exception.
    throw ELoteGuiasNotFound();
  } catch (const vexo::Exception& e) {
    EXPECT_EQ(e.ClassName(), "ELoteGuiasNotFound");
    // Message() and what() must carry the same text.
    EXPECT_EQ(e.Message(), e.what());
  }
}

TEST(TissExceptions, VersionNotSupportedKeepsTheVersionText) {
  // The trailing space is kept both in Versao() and in the message, which therefore shows two
  // spaces before "do".
  const ETissVersionNotSupported e("3.05.00 ");
  EXPECT_EQ(e.Versao(), "3.05.00 ");
  EXPECT_STREQ(e.what(), "Versão 3.05.00  do TISS não suportada.");
}

TEST(TissExceptions, FileTextsAreJoinedInAsDataNeverAsFormats) {
  // Printf directives coming from a file reach the message verbatim, so the text is never used as
  // a format.
  EXPECT_STREQ(ETissVersionNotSupported("%s%n%d").what(), "Versão %s%n%d do TISS não suportada.");
  EXPECT_STREQ(EInvalidTissFile("%s").what(),
               "O elemento raíz <%s> não é reconhecido como sendo de um tipo de arquivo TISS válido.");
  // An empty version still gives a complete message, with the two spaces around the missing text.
  EXPECT_STREQ(ETissMessageNotImplemented("").what(),
               "Tipo de arquivo TISS não implementado na versão  do TISS.");
}

TEST(TissExceptions, InvalidTissFileNamesOnlyTheLocalNameOfTheRoot) {
  struct Case {
    const char* root;
    const char* shown;
  };
  // Traced from the rows: the text up to the first colon is dropped and the rest is cut at a
  // following colon. So "a:b:c" shows "b", and "a:" shows nothing.
  const Case cases[] = {{"ans:mensagemTISSX", "mensagemTISSX"},
                        {"mensagemEnvioANS", "mensagemEnvioANS"},
                        {"a:b:c", "b"},
                        {"a:", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(std::string(EInvalidTissFile(c.root).what()),
              std::string("O elemento raíz <") + c.shown +
                  "> não é reconhecido como sendo de um tipo de arquivo TISS válido.")
        << c.root;
}

}  // namespace
}  // namespace vexo::tiss
