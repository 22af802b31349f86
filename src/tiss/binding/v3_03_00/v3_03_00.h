// TISS 3.03.00 to 3.03.03, message side: read exactly as 3.02.02. The four units have the same classes,
// declared once here as TUnitV3_03 and instantiated per unit under the unit's own names, so that each
// unit binds its files with classes of its own name and reports its own version. Each unit's message
// binds header, blocks and epilogue with the unit's classes; the other classes add nothing to their
// namesakes of the unit before (3.02.02 for 3.03.00, then each unit the one before it).
//
// A unit of the family is a namespace holding its traits and TUnit, the family's classes under its
// names: v3_03_02::TUnit::kTGuiaSpSadt is the class "v3_03_02.TGuiaSpSadt".
#pragma once

#include "tiss/binding/qualifiedname.h"
#include "tiss/binding/shapes/mensagem.h"
#include "tiss/binding/unit.h"
#include "tiss/binding/v3_02_02/v3_02_02.h"
#include "tiss/binding/v3_03_00/monitoramento.h"

namespace vexo::tiss {

// Traits: kUnit ("v3_03_01"), kVersao ("3.03.01"), kRootName ("TArquivoTissV3_03_01"), Anterior (the
// class set the classes derive from) and the kind classes of the unit's monitoring and
// quality-monitoring files (from the unit's monitoring classes, monitoramento.h).
template <class Traits>
struct TUnitV3_03 {
  using Anterior = typename Traits::Anterior;

  // Declared here and defined out of class below, once per instantiation, so each unit of the
  // family owns its own objects under its own names.
  static const xml::TXmlBindingClass kTMensagemTiss;
  static const xml::TXmlBindingClass kTCabecalhoMensagemTiss;
  static const xml::TXmlBindingClass kTPrestadorParaOperadora;
  static const xml::TXmlBindingClass kTOperadoraParaPrestador;
  static const xml::TXmlBindingClass kTLoteGuias;
  static const xml::TXmlBindingClass kTGuiasTiss;
  static const xml::TXmlBindingClass kTGuiaConsulta;
  static const xml::TXmlBindingClass kTGuiaSpSadt;
  static const xml::TXmlBindingClass kTGuiaResumoInternacao;
  static const xml::TXmlBindingClass kTGuiaHonorarios;
  static const xml::TXmlBindingClass kTGuiaOdonto;
  static const xml::TXmlBindingClass kTProcedimentoConsulta;
  static const xml::TXmlBindingClass kTProcedimentoIdentificacao;
  static const xml::TXmlBindingClass kTEquipe;
  static const xml::TXmlBindingClass kTIdentificacaoEquipe;
  static const xml::TXmlBindingClass kTDenteRegiao;
  static const xml::TXmlBindingClass kTDespesaExecutada;
  static const xml::TXmlBindingClass kTEquipeHonorarios;
  static const xml::TXmlBindingClass kTEpilogo;

  static const TArquivoTissClass kTArquivoTiss;
  static const TBindingUnit kUnit;

  // The 19 classes of a unit, registered by the unit's .cpp and held by kUnit. There is no
  // transaction or provider-identification entry, since TUnitV3_03 declares no such class.
  static constexpr const xml::TXmlBindingClass* kClasses[] = {
      &kTMensagemTiss,
      &kTCabecalhoMensagemTiss,
      &kTPrestadorParaOperadora,
      &kTOperadoraParaPrestador,
      &kTLoteGuias,
      &kTGuiasTiss,
      &kTGuiaConsulta,
      &kTGuiaSpSadt,
      &kTGuiaResumoInternacao,
      &kTGuiaHonorarios,
      &kTGuiaOdonto,
      &kTProcedimentoConsulta,
      &kTProcedimentoIdentificacao,
      &kTEquipe,
      &kTIdentificacaoEquipe,
      &kTDenteRegiao,
      &kTDespesaExecutada,
      &kTEquipeHonorarios,
      &kTEpilogo,
  };

private:
  // Qualified class name built at compile time from Traits::kUnit and the class name: with kUnit
  // "v3_03_02", Name<"TGuiaSpSadt"> is "v3_03_02.TGuiaSpSadt".
  template <TFixedText Class>
  static constexpr const char* Name = kQualifiedName<Traits::kUnit, Class>;

  // Same values in every unit; they must stay equal to the element names in kTMensagemTissContent.
  static constexpr TMensagemTissNames kMensagemTissNames{
      .Cabecalho = "ans:cabecalho",
      .OperadoraParaPrestador = "ans:operadoraParaPrestador",
      .PrestadorParaOperadora = "ans:prestadorParaOperadora",
      .Epilogo = "ans:epilogo",
  };
  // Points at this instantiation's header, blocks and epilogue, so a 3.03.01 message reaches
  // 3.03.01 classes. Order: header, one of the two blocks between Choice and End, epilogue.
  static constexpr xml::TContentEntry kTMensagemTissContent[] = {
      xml::content::Complex("ans:cabecalho", &kTCabecalhoMensagemTiss),
      xml::content::Choice(),
      xml::content::Complex("ans:operadoraParaPrestador", &kTOperadoraParaPrestador),
      xml::content::Complex("ans:prestadorParaOperadora", &kTPrestadorParaOperadora),
      xml::content::End(),
      xml::content::Complex("ans:epilogo", &kTEpilogo),
  };
  static constexpr TEpilogoNames kEpilogoNames{.Hash = "ans:hash"};
  // The epilogue's only element; its name must match kEpilogoNames.Hash.
  static constexpr xml::TContentEntry kTEpilogoContent[] = {xml::content::Simple("ans:hash")};
};

// Declared on kTArquivoTissBase, not on Anterior, so Anterior need not provide a message;
// TAnterior has none.
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_03<T>::kTMensagemTiss{Name<"TMensagemTiss">, &kTArquivoTissBase,
                                                                    &MakeShape<TMensagemTissShape, kMensagemTissNames>,
                                                                    kTMensagemTissContent};
// The 3.02.02 header: "Padrao", and the 3.02.02 transaction and provider classes below it.
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_03<T>::kTCabecalhoMensagemTiss{Name<"TCabecalhoMensagemTiss">,
                                                                             &Anterior::kTCabecalhoMensagemTiss};
// This and the classes down to kTEquipeHonorarios carry only a name and a base, binding as their
// Anterior namesakes: 3.02.02 for 3.03.00, the unit before for the later units.
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_03<T>::kTPrestadorParaOperadora{Name<"TPrestadorParaOperadora">,
                                                                              &Anterior::kTPrestadorParaOperadora};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_03<T>::kTOperadoraParaPrestador{Name<"TOperadoraParaPrestador">,
                                                                              &Anterior::kTOperadoraParaPrestador};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_03<T>::kTLoteGuias{Name<"TLoteGuias">, &Anterior::kTLoteGuias};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_03<T>::kTGuiasTiss{Name<"TGuiasTiss">, &Anterior::kTGuiasTiss};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_03<T>::kTGuiaConsulta{Name<"TGuiaConsulta">, &Anterior::kTGuiaConsulta};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_03<T>::kTGuiaSpSadt{Name<"TGuiaSpSadt">, &Anterior::kTGuiaSpSadt};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_03<T>::kTGuiaResumoInternacao{Name<"TGuiaResumoInternacao">,
                                                                            &Anterior::kTGuiaResumoInternacao};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_03<T>::kTGuiaHonorarios{Name<"TGuiaHonorarios">,
                                                                      &Anterior::kTGuiaHonorarios};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_03<T>::kTGuiaOdonto{Name<"TGuiaOdonto">, &Anterior::kTGuiaOdonto};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_03<T>::kTProcedimentoConsulta{Name<"TProcedimentoConsulta">,
                                                                            &Anterior::kTProcedimentoConsulta};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_03<T>::kTProcedimentoIdentificacao{
    Name<"TProcedimentoIdentificacao">, &Anterior::kTProcedimentoIdentificacao};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_03<T>::kTEquipe{Name<"TEquipe">, &Anterior::kTEquipe};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_03<T>::kTIdentificacaoEquipe{Name<"TIdentificacaoEquipe">,
                                                                           &Anterior::kTIdentificacaoEquipe};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_03<T>::kTDenteRegiao{Name<"TDenteRegiao">, &Anterior::kTDenteRegiao};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_03<T>::kTDespesaExecutada{Name<"TDespesaExecutada">,
                                                                        &Anterior::kTDespesaExecutada};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_03<T>::kTEquipeHonorarios{Name<"TEquipeHonorarios">,
                                                                        &Anterior::kTEquipeHonorarios};
// Declared on xml::kTXmlBinding rather than on Anterior, with its own names and content; the
// unit's monitoring classes end their files with it.
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_03<T>::kTEpilogo{
    Name<"TEpilogo">, &xml::kTXmlBinding, &MakeShape<TEpilogoShape, kEpilogoNames>, kTEpilogoContent};

// Version and both monitoring classes come from the traits; the prefix "ans" and the message are
// the same for every unit.
template <class T>
constinit const TArquivoTissClass TUnitV3_03<T>::kTArquivoTiss{T::kVersao, "ans", &kTMensagemTiss, T::kMonitoramento,
                                                               T::kMonitoramentoQualidade};
// Root name from the traits, such as "TArquivoTissV3_03_00", with this unit's root class and
// kClasses.
template <class T>
constinit const TBindingUnit TUnitV3_03<T>::kUnit{T::kRootName, &kTArquivoTiss, kClasses};

namespace v3_03_00 {

// The 3.02.02 classes the 3.03.00 ones derive from, under the names TUnitV3_03 reads.
struct TAnterior {
  // References, not copies: &Anterior::kTEquipe in TUnitV3_03 yields the address of
  // v3_02_02::kTEquipe itself, so the 3.03.00 classes derive from the registered 3.02.02 objects.
  // TAnterior lists only the 17 classes TUnitV3_03 derives from; the message and epilogue are
  // declared on other bases.
  static constexpr const xml::TXmlBindingClass& kTCabecalhoMensagemTiss = v3_02_02::kTCabecalhoMensagemTiss;
  static constexpr const xml::TXmlBindingClass& kTPrestadorParaOperadora = v3_02_02::kTPrestadorParaOperadora;
  static constexpr const xml::TXmlBindingClass& kTOperadoraParaPrestador = v3_02_02::kTOperadoraParaPrestador;
  static constexpr const xml::TXmlBindingClass& kTLoteGuias = v3_02_02::kTLoteGuias;
  static constexpr const xml::TXmlBindingClass& kTGuiasTiss = v3_02_02::kTGuiasTiss;
  static constexpr const xml::TXmlBindingClass& kTGuiaConsulta = v3_02_02::kTGuiaConsulta;
  static constexpr const xml::TXmlBindingClass& kTGuiaSpSadt = v3_02_02::kTGuiaSpSadt;
  static constexpr const xml::TXmlBindingClass& kTGuiaResumoInternacao = v3_02_02::kTGuiaResumoInternacao;
  static constexpr const xml::TXmlBindingClass& kTGuiaHonorarios = v3_02_02::kTGuiaHonorarios;
  static constexpr const xml::TXmlBindingClass& kTGuiaOdonto = v3_02_02::kTGuiaOdonto;
  static constexpr const xml::TXmlBindingClass& kTProcedimentoConsulta = v3_02_02::kTProcedimentoConsulta;
  static constexpr const xml::TXmlBindingClass& kTProcedimentoIdentificacao = v3_02_02::kTProcedimentoIdentificacao;
  static constexpr const xml::TXmlBindingClass& kTEquipe = v3_02_02::kTEquipe;
  static constexpr const xml::TXmlBindingClass& kTIdentificacaoEquipe = v3_02_02::kTIdentificacaoEquipe;
  static constexpr const xml::TXmlBindingClass& kTDenteRegiao = v3_02_02::kTDenteRegiao;
  static constexpr const xml::TXmlBindingClass& kTDespesaExecutada = v3_02_02::kTDespesaExecutada;
  static constexpr const xml::TXmlBindingClass& kTEquipeHonorarios = v3_02_02::kTEquipeHonorarios;
};

// Traits of 3.03.00; the later units' traits name the previous TUnit as Anterior instead of
// TAnterior, so each unit derives from the one before.
struct TUnitTraits {
  // A TFixedText rather than a char pointer because Name passes it to kQualifiedName as a template
  // argument.
  static constexpr TFixedText kUnit{"v3_03_00"};
  static constexpr const char* kVersao = "3.03.00";
  static constexpr const char* kRootName = "TArquivoTissV3_03_00";
  using Anterior = TAnterior;
  // Slots of this unit's monitoring classes, whose files in turn end with TUnit::kTEpilogo; the
  // root passes both to TArquivoTissClass.
  static constexpr const xml::TXmlBindingClass* kMonitoramento = v3_03_00::kMonitoramento.Class(kSlotMonitoramento);
  static constexpr const xml::TXmlBindingClass* kMonitoramentoQualidade =
      v3_03_00::kMonitoramento.Class(kSlotMonitoramentoQualidade);
};
}  // namespace v3_03_00

extern template struct TUnitV3_03<v3_03_00::TUnitTraits>;

namespace v3_03_00 {
using TUnit = TUnitV3_03<TUnitTraits>;
// Aliases under the names the 3.02 units export, so code can name kTArquivoTissV3_03_00 and kUnit
// as for earlier versions.
inline constexpr const TArquivoTissClass& kTArquivoTissV3_03_00 = TUnit::kTArquivoTiss;
inline constexpr const TBindingUnit& kUnit = TUnit::kUnit;
}  // namespace v3_03_00

}  // namespace vexo::tiss
