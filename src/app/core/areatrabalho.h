// What the main window decides about its open files without any widget: how a file's name is
// compared, the picture of a finished run, and the texts of the gallery and of the window menu.
#pragma once

#include <string>
#include <vector>

#include "app/core/events.h"

namespace quelvar {

// The state picture of a file in the gallery of open files.
enum TCodigoEstadoArquivo {
  ceValidando = 0,    // a run is under way
  ceValido = 1,       // no error, no warning
  ceErros = 2,        // some error
  ceMalFormado = 3,   // text not well formed, or a fatal finding
  ceAdvertencias = 4, // warnings, no error
};

// The picture of a finished run: not well formed or fatal, then error, then warning, then valid.
TCodigoEstadoArquivo CodigoEstadoValidacao(const TValidateArgs& AArgs);

// The one name of a file however it was written: absolute, with ".", ".." and links resolved (as far as
// the path exists). Two spellings of one file give the same name. An empty name stays empty.
std::string NomeCanonico(const std::string& AFileName);

// The file name without its folder.
std::string NomeSemPasta(const std::string& AFileName);
// The folder with its trailing separator ("/home/ana/").
std::string PastaComSeparador(const std::string& AFileName);
// The gallery's description of a file: its folder without the trailing separator, the steps joined by
// " » " ("home » ana » lotes").
std::string DescricaoGaleria(const std::string& AFileName);

// A window-menu caption "3. lote.xml" renumbered to its new one-based position: everything from its
// first "." on is kept ("2. lote.xml").
std::string RenumerarCaptionJanela(const std::string& ACaption, int APosicao);

// The message of an open that stopped at a file: the failure's own text, then the files that were not
// opened (the failed one and every one after it), one a line.
std::string MensagemArquivosNaoAbertos(const std::string& AErro, const std::vector<std::string>& ANaoAbertos);

// The notice of Save As onto the name of a file that is open in another window.
std::string MensagemArquivoAbertoEmOutraJanela(const std::string& AFileName);

}  // namespace quelvar
