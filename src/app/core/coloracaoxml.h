// The colours of an XML text, worked out a few lines at a time.
//
// The text control keeps no colour per character: for a file of tens of MB that byte per character would cost
// as much as the text itself. Only the lines on screen are coloured, each from the state its line starts in,
// and those states (one byte a line) are worked out from the top while the window is idle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quelvar {

// What the lines above left open where a line starts.
enum class TEstadoXml : uint8_t {
  Texto,              // character data
  Marcacao,           // inside a tag, between its attributes
  Aspas,              // inside a tag, in a value between double quotes
  Apostrofos,         // inside a tag, in a value between single quotes
  Instrucao,          // inside <? ... ?>, between its pseudo-attributes
  InstrucaoAspas,     //   in a value between double quotes
  InstrucaoApostrofos,//   in a value between single quotes
  Comentario,         // <!-- ... -->
  CData,              // <![CDATA[ ... ]]>
  Declaracao,         // <!DOCTYPE ... >
  DeclaracaoBloco,    //   inside its [ ... ]
};

// The kinds of run, numbered as the text control's XML colour scheme numbers its styles.
enum TEstiloXml : uint8_t {
  exTexto = 0,
  exTag = 1,
  exTagDesconhecida = 2,
  exAtributo = 3,
  exNumero = 5,
  exAspas = 6,
  exApostrofos = 7,
  exOutro = 8,
  exComentario = 9,
  exEntidade = 10,
  exFimTag = 11,
  exInicioXml = 12,
  exFimXml = 13,
  exCData = 17,
  exValor = 19,
  exDeclaracao = 21,
  exComandoDeclaracao = 22,
  exAspasDeclaracao = 24,
  exApostrofosDeclaracao = 25,
  exBlocoDeclaracao = 31,
};

// A run of one kind; the position is relative to the text coloured.
struct TTrechoXml {
  size_t Inicio;
  size_t Tamanho;
  uint8_t Estilo;
};

// Colours AText, which starts in AEstado and ends where a line ends (or where the whole text does). Runs of
// one kind go to ATrechos, adjacent ones merged; after each line end the state the next line starts in goes
// to AEstadosLinhas. Either may be null. Returns the state at the end.
TEstadoXml ColorirXml(std::string_view AText, TEstadoXml AEstado, std::vector<TTrechoXml>* ATrechos,
                      std::vector<TEstadoXml>* AEstadosLinhas);

// The state each line starts in, known from the top down to a frontier that moves as text is read.
class TEstadosLinhasXml {
 public:
  TEstadosLinhasXml() { Reiniciar(); }
  // Nothing known but that the first line starts in character data.
  void Reiniciar();
  // The text changed on ALinha: the states of the lines after it are no longer known.
  void InvalidarDesde(size_t ALinha);
  // Lines whose start state is known; at least the first.
  size_t Conhecidas() const { return FEstados.size(); }
  TEstadoXml Estado(size_t ALinha) const { return FEstados[ALinha]; }
  // Reads AText: the text from the start of the last known line to the start of a later line, or to the end of
  // the whole text.
  void Avancar(std::string_view AText);

 private:
  std::vector<TEstadoXml> FEstados;
};

}  // namespace quelvar
