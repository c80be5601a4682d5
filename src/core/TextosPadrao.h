#pragma once

#include <QString>

// The standard texts that the toolkit layer draws itself: the captions and buttons of the
// standard message and input boxes and two messages of the data layer. Until
// TraduzMensagensVCL() runs they read as the toolkit's own English texts; the main window
// calls it once while it is created, before any box can appear, and the Portuguese texts
// stay for the rest of the run. Read and written on the user-interface thread only.
//
//   TraduzMensagensVCL();
//   box.setText(TextosPadrao::texto(TextoPadrao::BotaoSim));   // "&Sim"
class TextosPadrao {
public:
    enum class Entrada {
        CaptionInformacao,
        CaptionAtencao,
        CaptionErro,
        CaptionConfirme,
        BotaoSim,
        BotaoNao,
        BotaoOk,
        BotaoCancelar,
        BotaoAjuda,
        CaptionAjuda,
        BotaoAbortar,
        BotaoRepetir,
        BotaoIgnorar,
        BotaoTudo,
        BotaoNaoParaTudo,
        BotaoSimParaTudo,
        BotaoFechar,
        // "%s" stands for the field's display name.
        CampoObrigatorio,
        RegistroNaoEncontrado,
    };
    static constexpr int Quantidade = int(Entrada::RegistroNaoEncontrado) + 1;

    static QString texto(Entrada e);
    // The Portuguese text of an entry, whatever has been installed.
    static QString portugues(Entrada e);
};

using TextoPadrao = TextosPadrao::Entrada;

// Installs the Portuguese text of every entry.
void TraduzMensagensVCL();
// Makes one entry read as `texto` from now on.
void TrocaResourceString(TextoPadrao entrada, const QString &texto);
