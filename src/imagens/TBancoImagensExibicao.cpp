// The image bank frame: showing the current document, the thumbnail page and the print.
#include "imagens/TBancoImagens.h"

#include "base/ControleDeErro.h"
#include "imagens/FiguraDocumento.h"
#include "imagens/ImageStore.h"
#include "imagens/TQRListForm1.h"
#include "report/ReportPreviewWindow.h"
#include "ui/TCheckDBGrid.h"

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Marks the widgets montaMiniaturas creates; liberaMiniaturas deletes only children carrying it,
// since a widget without the property reads as 0.
constexpr int TagMiniatura = 89;
const QString Extensao = QStringLiteral("EXTENSAO");

// Thumbnails are decoded straight at their size: the JPEG reader then skips most of the work.
QImage miniatura(const QByteArray &dados, const QString &extensao)
{
    const QString t = extensao.trimmed();
    if (dados.isEmpty())
        return {};
    // A blank type and these names are tried as JPEG first. Bytes that are not JPEG, such as a
    // real BMP, give an invalid size and fall through to the general decoder below. The comparison
    // is case-sensitive, so "jpg" goes straight there.
    if (t.isEmpty() || t == QLatin1String("JPG") || t == QLatin1String("image/jpeg") || t == QLatin1String("BMP")
        || t == QLatin1String("JPEG")) {
        QBuffer buffer;
        buffer.setData(dados);
        QImageReader leitor(&buffer, "JPEG");
        const QSize tamanho = leitor.size();
        if (tamanho.isValid()) {
            // The scaled size must be set before read() to have effect. In a 200 x 200 box, for
            // instance, a 2000 x 1000 picture would be decoded as 200 x 100.
            leitor.setScaledSize(tamanho.scaled(ImageStore::LarguraMiniatura, ImageStore::AlturaMiniatura,
                                                Qt::KeepAspectRatio));
            QImage img = leitor.read();
            if (!img.isNull())
                return img;
        }
    }
    return FiguraDocumento::figura(dados, extensao, {}, true);
}

} // namespace

// isVisibleTo asks whether the panel would show if the frame were shown, so a hidden host page
// does not change the answer. The path is tested too because mostraAtual leaves the panel visible,
// with nothing loaded, for a PDF row that has no file.
bool TBancoImagens::mostrandoPdf() const
{
    return m_panelPdf->isVisibleTo(const_cast<TBancoImagens *>(this)) && !m_pdfAberto.isEmpty();
}

// Chooses from the current row: the page view for a PDF, a blank for an empty list, otherwise the
// picture through ObtemImagem. While m_suspenso is set it returns at once, so rows merely passed
// over are not decoded.
void TBancoImagens::mostraAtual()
{
    if (m_suspenso)
        return;
    Dataset &imag = m_logica->Imag;
    const bool vazio = !imag.active() || imag.isEmpty();
    const QString tipo = vazio ? QString() : imag.fieldByName(Extensao).asString();
    const bool inserindo = imag.state() == Dataset::State::Insert;
    auto controlesImpressao = [this](bool visiveis) {
        for (QWidget *w : std::initializer_list<QWidget *>{m_impressora, m_paisagem, m_redimensiona, m_cabecalho})
            w->setVisible(visiveis);
    };
    if (!vazio && ImageStore::ehPdf(tipo)) {
        controlesImpressao(false);
        m_rolagem->hide();
        QString caminho;
        if (!inserindo) {
            // Written when the list has the focus; otherwise a file written earlier is shown.
            if (m_grade->hasFocus())
                caminho = m_logica->arquivoPdf();
            else {
                caminho = ImageStore::pastaTrabalho() + QStringLiteral("/PDF/")
                    + ImageStore::nomeDeArquivo(imag.fieldByName("NOME").asString())
                    + imag.fieldByName("NUMERO").asString() + QStringLiteral(".PDF");
                if (!QFileInfo::exists(caminho))
                    caminho.clear();
            }
        }
        if (!caminho.isEmpty())
            abrePdf(caminho);
        else if (!inserindo) {
            // With no file for this row, the PDF of a row shown earlier is closed so that it does
            // not appear under this one.
            m_pdf->close();
            m_pdfAberto.clear();
        }
        m_panelPdf->setVisible(!inserindo);
        m_figura = QImage();
        return;
    }
    m_panelPdf->hide();
    m_rolagem->show();
    controlesImpressao(true);
    if (vazio) {
        m_figura = QImage();
        mostraFigura();
        return;
    }
    // While a row is being edited the picture on screen stays as it is. A TIFF row still being
    // inserted is not decoded either.
    if (imag.state() != Dataset::State::Edit) {
        if (!(FiguraDocumento::ehTif(tipo) && inserindo))
            ObtemImagem();
        controlesImpressao(ImageStore::ehFigura(tipo));
    }
}

void TBancoImagens::ObtemImagem()
{
    Dataset &imag = m_logica->Imag;
    const QString tipo = imag.fieldByName(Extensao).asString();
    const QByteArray dados = imag.fieldByName("IMAGEM").asBytes();
    QString tif;
    // TIFF bytes are also handed to the decoder as a work file; other types, and an empty TIFF
    // field, pass an empty path.
    if (FiguraDocumento::ehTif(tipo) && !dados.isEmpty())
        tif = m_logica->gravaArquivoTrabalho(QStringLiteral("bmp_p_jpg.tif"));
    m_figura = FiguraDocumento::figura(dados, tipo, tif);
    mostraFigura();
}

void TBancoImagens::mostraFigura()
{
    if (m_figura.isNull()) {
        m_foto->setPixmap(QPixmap());
        return;
    }
    const QString tipo = m_logica->Imag.active() && !m_logica->Imag.isEmpty()
        ? m_logica->Imag.fieldByName(Extensao).asString()
        : QString();
    QPixmap p = QPixmap::fromImage(m_figura);
    // Fitting enlarges as well as shrinks: in an 800 x 600 viewport both 2000 x 1000 and 200 x 100
    // become 800 x 400. Otherwise the picture keeps its own size and may scroll.
    if (m_esticada && !ImageStore::semEsticar(tipo)) {
        // Fitted to the room: no scroll bars, so the room does not change with the picture.
        m_rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_rolagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_rolagem->setWidgetResizable(true);
        m_foto->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        // A viewport without room yet can be 0 x 0; at least 1 x 1 keeps scaled() from returning a
        // null pixmap.
        const QSize area = m_rolagem->viewport()->size().expandedTo(QSize(1, 1));
        p = p.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    } else {
        m_rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_rolagem->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_rolagem->setWidgetResizable(false);
        m_foto->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        m_foto->resize(p.size());
    }
    m_foto->setPixmap(p);
}

void TBancoImagens::abrePdf(const QString &caminho)
{
    // m_pdfAberto is set even when load fails, so the path alone does not prove the document is
    // usable; unless it is Ready, the same path is loaded again.
    if (caminho == m_pdfAberto && m_pdf->status() == QPdfDocument::Status::Ready)
        return;
    m_pdf->close();
    m_pdf->load(caminho);
    m_pdfAberto = caminho;
    m_rolagem->hide();
    m_panelPdf->show();
}

void TBancoImagens::CopiarClick()
{
    if (!m_figura.isNull())
        QGuiApplication::clipboard()->setImage(m_figura);
}

// ---------------------------------------------------------------- thumbnail page

void TBancoImagens::mudouPagina(int indice)
{
    // Leaving the thumbnails frees them and brings the panels back, so m_telaCheia is cleared to
    // match. On entry the old ones are freed before building, so a repeated call does not double
    // them.
    if (m_paginas->widget(indice) != m_rolagemMiniaturas) {
        liberaMiniaturas();
        mostraPaineis(true);
        m_barraConfirmacao->show();
        m_telaCheia = false;
        return;
    }
    liberaMiniaturas();
    mostraPaineis(false);
    montaMiniaturas();
}

void TBancoImagens::liberaMiniaturas()
{
    // The list is a separate copy, so deleting does not disturb the loop, and direct children only
    // means it holds no child of a widget already deleted.
    const auto filhos = m_painelImagens->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *w : filhos)
        if (w->property("Tag").toInt() == TagMiniatura)
            delete w;
    m_painelImagens->resize(0, 0);
}

void TBancoImagens::montaMiniaturas()
{
    Dataset &imag = m_logica->Imag;
    if (!imag.active())
        return;
    const int linhas = imag.recordCount();
    const Field &numero = imag.fieldByName("NUMERO");
    const Field &codigo = imag.fieldByName("CODIGO");
    const Field &imagem = imag.fieldByName("IMAGEM");
    const Field &extensao = imag.fieldByName(Extensao);
    QSize ocupado;
    for (int i = 0; i < linhas; ++i) {
        const QPoint pos = ImageStore::posicaoMiniatura(i);
        const int n = imag.valueAt(i, numero).toInt();
        auto *caixa = new QCheckBox(QStringLiteral("Selecionar"), m_painelImagens);
        caixa->setObjectName(QStringLiteral("Check_") + QString::number(n));
        caixa->setProperty("Tag", TagMiniatura);
        caixa->setGeometry(pos.x(), pos.y(), 120, 20);
        caixa->setStyleSheet(QStringLiteral("QCheckBox { color: white; background: #404040; }"));
        // Set before the connect below, so filling the page does not call marcaSelecao.
        caixa->setChecked(imag.valueAt(i, codigo).toString().trimmed() == QLatin1String("S"));
        // The row is identified by NUMERO, not by position: "Check_" has six characters, so mid(6)
        // of "Check_1234" gives 1234.
        connect(caixa, &QCheckBox::toggled, this, [this, caixa](bool marcado) {
            protege([&] { m_logica->marcaSelecao(caixa->objectName().mid(6).toInt(), marcado); });
        });
        auto *foto = new QLabel(m_painelImagens);
        foto->setObjectName(QStringLiteral("foto_") + QString::number(n));
        foto->setProperty("Tag", TagMiniatura);
        foto->setGeometry(pos.x(), pos.y() + 20, ImageStore::LarguraMiniatura, ImageStore::AlturaMiniatura);
        foto->setScaledContents(true);
        const QImage img = miniatura(imag.valueAt(i, imagem).toByteArray(), imag.valueAt(i, extensao).toString());
        if (!img.isNull())
            foto->setPixmap(QPixmap::fromImage(img));
        caixa->show();
        foto->show();
        // QRect::right() is x + width - 1, hence the + 1: a label at x 10 and 100 wide has right
        // 109 and needs 110. The total sizes the panel, which setGeometry on its children does not
        // enlarge.
        ocupado = ocupado.expandedTo(QSize(foto->geometry().right() + 1, foto->geometry().bottom() + 1));
    }
    m_painelImagens->resize(ocupado);
}

// ---------------------------------------------------------------- print

ReportDocument TBancoImagens::preparaImpressao()
{
    // Needs a current row, which ImpressoraClick checks first. The report comes from instancia, so
    // each option is assigned again on every call and before prepara; m_redimensiona drives both
    // AjusteImagem and EsticaFoto.
    TQRListForm1 &r = TQRListForm1::instancia(m_logica->Imag.transaction());
    r.AjusteImagem = m_redimensiona->isChecked();
    r.Paisagem = m_paisagem->isChecked();
    r.TamanhoFoto = QSize(698, 915);
    r.AlturaDetalhe = 915;
    r.EsticaFoto = m_redimensiona->isChecked();
    r.setNumero(m_logica->Imag.fieldByName("NUMERO").asInteger());
    r.ImprimeRodape = false;
    r.ImprimeCabecalho = m_cabecalho->isChecked();
    return r.prepara();
}

void TBancoImagens::ImpressoraClick()
{
    if (!m_logica->Imag.active() || m_logica->Imag.isEmpty())
        return;
    m_impressora->setEnabled(false);
    // Its destructor enables the button again when the preview returns and also when preparing or
    // showing it throws.
    struct Reabilita {
        QToolButton *b;
        ~Reabilita() { b->setEnabled(true); }
    } reabilita{m_impressora};
    ReportPreviewWindow::preview(preparaImpressao(), this);
}
