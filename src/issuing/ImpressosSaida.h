#pragma once

#include "documento/SessaoDocumento.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

class Dataset;
struct ReportDocument;
class TCupom;
class TEtiquetaPedidoKit;
class TEtiquetaPedidoKit1;

// What the exit screen sends to devices: the text-mode note of dot-matrix printers and the
// patient's ZPL label, written raw to user.ini [impressao] portprint, and the kit label, the
// solution or medicine label and the list receipt, prepared for the preview. It reads the exit
// shown in the screen's header and lines and the screen's running stock, at each use.
//
//   ImpressosSaida impressos(dados, saida1, saida2, estoque);
//   impressos.EscreveNotaTexto(codsaida);            // the note to the printer port
//   ReportPreviewWindow::preview(impressos.BitBtn11Click(), janela);
class ImpressosSaida : private SessaoDocumento {
public:
    ImpressosSaida(TDados &dados, Dataset &cabecalho, Dataset &linhas, const QString &estoque);
    ~ImpressosSaida();

    // The 80-column note with its printer control codes, in Windows-1252 with CR LF, stamped
    // with `emissao`; every line is built before any is written.
    QByteArray NotaTexto(qint64 codsaida, const QDateTime &emissao);
    // What the closing's text note does unless a screen sets its own: the note to user.ini
    // [impressao] portprint. A port that is missing or cannot be written throws, which ends the
    // closing before anything is posted or marked.
    void EscreveNotaTexto(qint64 codsaida);
    // The patient label of the exit shown, without its CR LF; empty (after telling) for an exit
    // without attendance.
    QStringList EtiquetaPacienteZPL();
    // "Etiqueta Paciente": the label to portprint.
    void BitBtn8Click();
    // "Etiqueta" (kit label), "Etiqueta" (solution or medicine label) and "Lista": the reports,
    // made on first use and kept, prepared for the preview. The two labels ask the first
    // position and the number of labels; the second asks "Etiqueta de Soro?".
    ReportDocument BitBtn5Click();
    ReportDocument w_EtiquetaSoroClick();
    ReportDocument BitBtn11Click();
    TEtiquetaPedidoKit *EtiquetaKit() const { return m_etiquetaKit.get(); }
    TEtiquetaPedidoKit1 *EtiquetaSoro() const { return m_etiquetaSoro.get(); }

private:
    QString leitoNaData(qint64 atendimento, const QDate &ate);

    Dataset &Saida1;
    Dataset &Saida2;
    const QString &Estoque;
    std::unique_ptr<TEtiquetaPedidoKit> m_etiquetaKit;
    std::unique_ptr<TEtiquetaPedidoKit1> m_etiquetaSoro;
    std::unique_ptr<TCupom> m_cupom;
};
