/*
 * Prints one stored picture: the constructor lays out the bands once, and callbacks adapt them at
 * each print to the public flags and the chosen row. A caller sets the flags, calls setNumero()
 * and then prepara(). As printing begins, antesDeImprimir() opens the query, decodes the picture
 * into m_figura and sizes the bands; montaFoto() then places the picture when the detail band
 * prints. The query is closed after printing, so the next print reads the row again.
 */
#include "imagens/TQRListForm1.h"

#include "imagens/FiguraDocumento.h"

#include <map>
#include <stdexcept>

TQRListForm1::TQRListForm1(Transaction &TransImagens, TDados *dados)
    : Imag(TransImagens)
    , m_fonte(Imag)
    , m_mobilia(m_relatorio, dados)
{
    Imag.setObjectName(QStringLiteral("Imag"));
    Imag.setSelectSql(QStringLiteral("select nome, imagem, DESCRICAO, TIPO from IMAGENS\n"
                                     "where NUMERO = :NUMERO\n"
                                     "ORDER BY CODIGO\n"
                                     "ASC"));
    Imag.setReadOnly(true);

    Report &r = m_relatorio;
    r.title = MobiliaRelatorio::TituloPadrao;
    r.page.margins = QMarginsF(12.7, 12.7, 12.7, 12.7);
    const double largura = r.page.contentRect().width();

    m_titulo = &r.titleBand(mm(30));
    m_titulo->name = QStringLiteral("TitleBand1");
    m_titulo->expression([this](const PrintContext &) { return QVariant(m_mobilia.DadosEmpresa().RazaoSocial); },
                         {0, mm(4), largura, mm(20)})
        .named(QStringLiteral("RAZAOSOCIAL"))
        .fontSize(14)
        .bold();
    m_titulo->line(QLineF(0, mm(28), largura, mm(28)));

    m_descricao = &m_titulo->child(mm(16));
    m_descricao->name = QStringLiteral("ChildBand1");
    m_descricao->label(QStringLiteral("Descrição:"), {0, mm(1), mm(70), mm(14)}).bold();
    m_descricao->field(QStringLiteral("NOME"), {mm(72), mm(1), largura - mm(72) - mm(200), mm(14)})
        .named(QStringLiteral("QRDBText1"));
    m_descricao->field(QStringLiteral("TIPO"), {largura - mm(200), mm(1), mm(200), mm(14)})
        .named(QStringLiteral("QRDBText2"))
        .alignRight();
    // The notes start at 18 units, below the band's first height of 16, so they have room only
    // when antesDeImprimir() raises the band to 42 (18 + 22 = 40).
    m_notas = &m_descricao->field(QStringLiteral("DESCRICAO"), {0, mm(18), largura, mm(22)})
                   .named(QStringLiteral("QRDBRichText1"))
                   .wrap(true);

    m_detalhe = &r.detail(&m_fonte, mm(AlturaDetalhe)).band();
    m_detalhe->name = QStringLiteral("DetailBand1");
    m_foto = &m_detalhe->image(QImage(), {0, 0, mm(TamanhoFoto.width()), mm(TamanhoFoto.height())})
                  .named(QStringLiteral("FOTOGRAFIA"));
    // This callback and the two below capture this, so the object must stay at one address while
    // the report is used; instancia() holds it through a unique_ptr for the run.
    m_detalhe->beforePrint = [this](ReportBand &b, bool &) { montaFoto(b); };

    ReportBand &rodape = r.pageFooter(mm(20));
    rodape.name = QStringLiteral("w_Rodape");
    rodape.system(SystemField::Time, {0, mm(2), mm(160), mm(16)}, QStringLiteral("Horário: "));
    rodape.system(SystemField::Date, {mm(170), mm(2), mm(160), mm(16)}, QStringLiteral("Data: "));
    rodape.system(SystemField::PageNumber, {mm(340), mm(2), mm(120), mm(16)}, QStringLiteral("Página:"));
    rodape.label(QStringLiteral("RelImagem"), {largura - mm(120), mm(2), mm(120), mm(16)}).alignRight();

    r.beforePrint = [this](Report &) { antesDeImprimir(); };
    r.afterPrint = [this](Report &) { Imag.close(); };
}

TQRListForm1 &TQRListForm1::instancia(Transaction &TransImagens)
{
    // Keyed by the transaction's address: each transaction gets its own report and query, and the
    // same one comes back on later calls with the flags the last caller left.
    static std::map<Transaction *, std::unique_ptr<TQRListForm1>> instancias;
    auto &slot = instancias[&TransImagens];
    if (!slot)
        slot = std::make_unique<TQRListForm1>(TransImagens);
    return *slot;
}

void TQRListForm1::setNumero(int numero)
{
    // Without this close the next print would show the previous row, because antesDeImprimir()
    // opens the query only when it is inactive.
    Imag.close();
    Imag.setParam(QStringLiteral("NUMERO"), numero);
}

QSize TQRListForm1::ajusta(QSize figura, QSize caixa)
{
    const int w = figura.width(), h = figura.height();
    const int W = caixa.width(), H = caixa.height();
    if (w <= 0 && h <= 0)
        return caixa;
    if (w <= 0 || h <= 0)
        return caixa;
    // The side that fills more of its box sets the scale. In a 698 x 915 box, 1000 x 500 gives
    // 1.43 against 0.55 and becomes 698 x 349; 500 x 1000 gives 0.72 against 1.09 and becomes 457
    // x 915. Small pictures are enlarged the same way. The qint64 product keeps large sizes from
    // overflowing int.
    if (double(w) / W > double(h) / H)
        return {W, int(qint64(h) * W / w)};
    return {int(qint64(w) * H / h), H};
}

void TQRListForm1::antesDeImprimir()
{
    Report &r = m_relatorio;
    if (!Imag.active())
        Imag.open();
    m_figura = QImage();
    // A missing row or empty bytes leave m_figura null; the page still prints and montaFoto()
    // hides the picture.
    const QByteArray dados = Imag.isEmpty() ? QByteArray() : Imag.fieldByName("IMAGEM").asBytes();
    if (!dados.isEmpty()) {
        // Bitmaps stored before the frame showed them are printed too; other documents are
        // not pictures and stop the print.
        m_figura = FiguraDocumento::decodifica(dados);
        if (m_figura.isNull())
            throw std::runtime_error("O documento não é uma imagem e não pode ser impresso por este relatório.");
    }
    const bool temNotas = !Imag.isEmpty() && !Imag.fieldByName("DESCRICAO").asString().isEmpty();
    m_notas->visible = temNotas;
    m_descricao->height = mm(temNotas ? 42 : 16);
    m_titulo->visible = ImprimeCabecalho;
    if (ReportBand *rodape = r.pageFooterIfAny())
        rodape->visible = ImprimeRodape;
    // Set at each print because the caller may change AlturaDetalhe after the constructor used it.
    m_detalhe->height = mm(AlturaDetalhe);
}

// Chooses among three sizes: AjusteImagem fits the picture in proportion and wins over EsticaFoto;
// EsticaFoto alone stretches it to the whole box; with neither it keeps its own size, cropped to
// the box.
void TQRListForm1::montaFoto(ReportBand &)
{
    // Read at print time, since ImprimeImagem() may have turned the page after the constructor
    // ran.
    const double larguraPagina = m_relatorio.page.contentRect().width();
    QSize caixa = TamanhoFoto;
    QImage figura = m_figura;
    if (AjusteImagem && !figura.isNull())
        caixa = ajusta(figura.size(), TamanhoFoto);
    else if (!EsticaFoto && !figura.isNull()) {
        // At its own size, cut by the box around the picture's centre.
        const QSize visivel = figura.size().boundedTo(TamanhoFoto);
        // A 1000 x 500 picture in the 698 x 915 box shows 698 x 500, starting at x = (1000 - 698)
        // / 2 = 151 and y = 0. One smaller than the box is copied whole.
        figura = figura.copy(QRect(QPoint((figura.width() - visivel.width()) / 2,
                                          (figura.height() - visivel.height()) / 2),
                                   visivel));
        caixa = visivel;
    }
    m_foto->image = figura;
    // The box already has the wanted shape, and keeping the aspect would undo the stretch of
    // EsticaFoto.
    m_foto->keepAspect = false;
    m_foto->visible = !figura.isNull();
    const double largura = mm(caixa.width()), altura = mm(caixa.height());
    m_foto->rect = QRectF((larguraPagina - largura) / 2, 0, largura, altura);
}

Report &TQRListForm1::ImprimeImagem()
{
    // The orientation is applied before printing starts; the header, footer and size flags are
    // read later, by the callbacks.
    m_relatorio.page.orientation = Paisagem ? PageOrientation::Landscape : PageOrientation::Portrait;
    return m_relatorio;
}

ReportDocument TQRListForm1::prepara()
{
    return ImprimeImagem().prepare();
}
