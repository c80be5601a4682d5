#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "report/ReportDocument.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QSize>

class TDados;
class Transaction;

// The print of one stored picture of the image bank ("RelImagem"): the picture on one page,
// fitted to its box or at its own size, optionally under a header with the current company's
// legal name and the document's name, notes and owner key. Sizes are in the designer's units
// (screen points of 1/96 inch), as the image frames give them. One instance serves every
// frame for the run; the caller sets it up before each print.
//
//   TQRListForm1 &r = TQRListForm1::instancia(*sgbd.TransImagens());
//   r.AjusteImagem = true;
//   r.setNumero(numero);
//   ReportPreviewWindow::preview(r.prepara(), this);
class TQRListForm1 {
public:
    explicit TQRListForm1(Transaction &TransImagens, TDados *dados = nullptr);

    // The instance kept for the run (created on first use on that transaction).
    static TQRListForm1 &instancia(Transaction &TransImagens);

    Dataset Imag;

    bool AjusteImagem = false;
    bool Paisagem = false;
    QSize TamanhoFoto{698, 915};
    int AlturaDetalhe = 915;
    bool EsticaFoto = false;
    bool ImprimeRodape = true;
    // The title band and the description band print together.
    bool ImprimeCabecalho = true;

    // Closes the query and sets the row to print.
    void setNumero(int numero);

    // The box a picture of size `figura` takes inside `caixa`, keeping its proportions; whole
    // units. A picture without width or height keeps the box.
    static QSize ajusta(QSize figura, QSize caixa);
    static double mm(double unidades) { return unidades * 25.4 / 96.0; }

    // The report as set up now, for the preview, the printer or the PDF export.
    Report &ImprimeImagem();
    ReportDocument prepara();

private:
    void antesDeImprimir();
    void montaFoto(ReportBand &banda);

    DatasetRowSource m_fonte;
    Report m_relatorio;
    MobiliaRelatorio m_mobilia;
    QImage m_figura;
    ReportBand *m_titulo = nullptr;
    ReportBand *m_descricao = nullptr;
    ReportBand *m_detalhe = nullptr;
    ReportElement *m_notas = nullptr;
    ReportElement *m_foto = nullptr;
};
