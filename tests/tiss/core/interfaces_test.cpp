/*
 * Tests that one binding class, written against the dental-beneficiary or contracted-provider
 * interfaces, gives a consistent view of the XML through each interface and each base interface it
 * reaches. Each test parses a small document and wraps its document node with TXmlBinding::Create
 * and a binding class. It then reaches the interfaces through xml::BindingAs or shared_ptr
 * conversion. Bound fields read and write the same element whatever view is used. Fields answered
 * by InexistentNode report no node, convert to an empty default, and throw xml::EInexistentBinding
 * on Value or SetValue. The last test uses kGuiaOdonto from the test model to show that an absent
 * list is an empty object.
 */
#include "tiss/core/interfaces.h"

#include <gtest/gtest.h>

#include "tiss_model.h"
#include "xml/binding.h"
#include "xml/exceptions.h"

namespace vexo::tiss {
namespace {

using namespace testmodel;

// One class answering the dental beneficiary through both interfaces, as the version units do.
class TBeneficiarioOdontoShape : public TXmlBinding, public virtual IDadosBeneficiarioOdonto {
public:
  // The names given to BindingNode match the Simple entries of kBeneficiarioContent below.
  xml::Node<std::string> NumeroCarteira() override { return BindingNode<std::string>("ans:numeroCarteira"); }
  // Passes the member's own name, as the ABSENT macro of tiss_model.h does.
  xml::Node<std::string> AtendimentoRN() override { return InexistentNode<std::string>("AtendimentoRN"); }
  xml::Node<std::string> NomeBeneficiario() override { return BindingNode<std::string>("ans:nomeBeneficiario"); }
  xml::Node<std::string> NumeroCNS() override { return InexistentNode<std::string>("NumeroCNS"); }
  xml::Node<std::string> Plano() override { return BindingNode<std::string>("ans:plano"); }
  xml::Node<std::string> NomeEmpresa() override { return InexistentNode<std::string>("NomeEmpresa"); }
  xml::Node<std::string> NumeroTelefone() override { return InexistentNode<std::string>("NumeroTelefone"); }
  xml::Node<std::string> NomeTitular() override { return InexistentNode<std::string>("NomeTitular"); }
};

// One class offering the contracted provider as IContratadoExecutante and, with the same three
// operations, as IContratadoExecutanteHonorarios.
class TContratadoExecutanteShape : public TXmlBinding,
                                   public virtual IContratadoExecutante,
                                   public virtual IContratadoExecutanteHonorarios {
public:
  // One override satisfies the operation as declared in both virtual-base interfaces, so both
  // views run the same code.
  xml::Node<std::string> CodigoPrestadorNaOperadora() override {
    return BindingNode<std::string>("ans:codigoPrestadorNaOperadora");
  }
  xml::Node<std::string> Cpf() override { return InexistentNode<std::string>("Cpf"); }
  xml::Node<std::string> Cnpj() override { return InexistentNode<std::string>("Cnpj"); }
  xml::Node<std::string> Nome() override { return BindingNode<std::string>("ans:nomeContratado"); }
  xml::Node<std::string> CNES() override { return BindingNode<std::string>("ans:CNES"); }
};

// Each Simple entry names one child element that the shape class reads with BindingNode.
constexpr xml::TContentEntry kBeneficiarioContent[] = {
    content::Simple("ans:numeroCarteira"), content::Simple("ans:nomeBeneficiario"), content::Simple("ans:plano")};
// The descriptor pairs the shape's factory with its content list under the parent
// xml::kTXmlBinding. constinit makes it constant-initialised, so it is ready before any dynamic
// initialisation.
constinit const TXmlBindingClass kBeneficiarioOdonto{"t.TBeneficiarioOdonto", &xml::kTXmlBinding,
                                                     &Factory<TBeneficiarioOdontoShape>, kBeneficiarioContent};
constexpr xml::TContentEntry kContratadoContent[] = {content::Simple("ans:codigoPrestadorNaOperadora"),
                                                     content::Simple("ans:nomeContratado"), content::Simple("ans:CNES")};
constinit const TXmlBindingClass kContratadoExecutante{"t.TContratadoExecutante", &xml::kTXmlBinding,
                                                       &Factory<TContratadoExecutanteShape>, kContratadoContent};

TEST(Interfaces, DentalBeneficiaryGivesTheSameValuesThroughBothInterfaces) {
  auto xml = Parse("<ans:b xmlns:ans=\"urn:a\"><ans:numeroCarteira>0001</ans:numeroCarteira>"
                   "<ans:nomeBeneficiario>Ana</ans:nomeBeneficiario><ans:plano>P</ans:plano></ans:b>");
  auto odonto = xml::BindingAs<IDadosBeneficiarioOdonto>(TXmlBinding::Create(kBeneficiarioOdonto, xml->DocumentNode()));
  // The implicit conversion requires IDadosBeneficiarioOdonto to derive from IDadosBeneficiario,
  // so comum and odonto are two views of one object.
  std::shared_ptr<IDadosBeneficiario> comum = odonto;
  EXPECT_EQ(comum->NumeroCarteira().Value(), odonto->NumeroCarteira().Value());
  EXPECT_EQ(comum->NomeBeneficiario().Value(), "Ana");
  // The write through the dental view must show when read through the common one, since both reach
  // the same ans:nomeBeneficiario node.
  odonto->NomeBeneficiario().SetValue("Bia");
  EXPECT_EQ(comum->NomeBeneficiario().Value(), "Bia");
  EXPECT_EQ(odonto->Plano().Value(), "P");
  // A field the version lacks: absent, default value, and an error only when read or written.
  EXPECT_FALSE(comum->NumeroCNS().HasNode());
  // Converting the absent node to std::string yields the empty default without throwing, unlike
  // Value() on the next line.
  EXPECT_EQ(static_cast<std::string>(comum->NumeroCNS()), "");
  EXPECT_THROW(comum->NumeroCNS().Value(), xml::EInexistentBinding);
  EXPECT_THROW(odonto->NomeTitular().SetValue("x"), xml::EInexistentBinding);
}

TEST(Interfaces, OneBindingOffersTheContractedProviderUnderTwoInterfaces) {
  auto xml = Parse("<ans:c xmlns:ans=\"urn:a\"><ans:codigoPrestadorNaOperadora>77</ans:codigoPrestadorNaOperadora>"
                   "<ans:nomeContratado>Hospital</ans:nomeContratado><ans:CNES>123</ans:CNES></ans:c>");
  auto binding = TXmlBinding::Create(kContratadoExecutante, xml->DocumentNode());
  // Both casts start from the same binding, so honorarios and executante are views of one object
  // and their shared operations must agree.
  auto executante = xml::BindingAs<IContratadoExecutante>(binding);
  auto honorarios = xml::BindingAs<IContratadoExecutanteHonorarios>(binding);
  // Converting executante to IContratadoDados relies on IContratadoExecutante having that
  // interface as a base.
  std::shared_ptr<IContratadoDados> dados = executante;
  EXPECT_EQ(dados->CodigoPrestadorNaOperadora().Value(), "77");
  EXPECT_EQ(honorarios->CodigoPrestadorNaOperadora().Value(), "77");
  EXPECT_EQ(honorarios->Nome().Value(), executante->Nome().Value());
  EXPECT_EQ(honorarios->CNES().Value(), "123");
  EXPECT_FALSE(dados->Cpf().HasNode());
  // The binding offers only the interfaces its class derives from, and the test expects no
  // IProfissionalDados view among them.
  EXPECT_FALSE(std::dynamic_pointer_cast<IProfissionalDados>(binding));
}

TEST(Interfaces, AbsentListsAreEmptyNeverNull) {
  auto xml = Parse("<ans:guiaOdonto xmlns:ans=\"urn:a\"/>");
  // kGuiaOdonto builds a TGuiaOdontoDouble, whose ProcedimentosExecutados comes from the
  // ABSENT_LIST macro.
  auto guia = xml::BindingAs<IGuiaOdonto>(TXmlBinding::Create(kGuiaOdonto, xml->DocumentNode()));
  auto procedimentos = guia->ProcedimentosExecutados();
  // ASSERT stops the test here if the list were null, before the dereferences below.
  ASSERT_TRUE(procedimentos);
  EXPECT_EQ(procedimentos->Count(), 0);
  EXPECT_TRUE(procedimentos->AsReadOnlyList().empty());
  // On an empty list, index 0 is already out of range.
  EXPECT_THROW(procedimentos->GetItem(0), EListIndexOutOfBounds);
}

}  // namespace
}  // namespace vexo::tiss
