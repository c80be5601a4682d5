/*
 * Shows a finished document one page at a time, as a bitmap drawn at the current zoom. Page
 * changes go through showPage() and zoom changes through setZoom(); both end in render(), which
 * rasterises the current page at the scale pixelsPerMm() works out from the scroll area. A resize
 * of the viewport also redraws, unless the zoom is Actual. Printing and the two exports work from
 * the stored document rather than from the bitmap, so the zoom does not affect them.
 */
#include "report/ReportPreviewWindow.h"

#include "report/XlsxRenderer.h"

#include "report/PagePainter.h"
#include "report/PdfRenderer.h"
#include "report/ReportPrinter.h"

#include "base/Prompter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int PageMargin = 12; // screen pixels around the page

} // namespace

ReportPreviewWindow::ReportPreviewWindow(ReportDocument document, QWidget *parent)
    : QDialog(parent), m_document(std::move(document))
{
    setWindowTitle(m_document.title.isEmpty() ? QStringLiteral("Visualização")
                                              : QStringLiteral("Visualização - %1").arg(m_document.title));
    // A minimised modal preview would leave the program blocked behind an invisible window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    auto *bar = new QHBoxLayout;
    m_first = button(QStringLiteral("|◀"), QStringLiteral("Primeira página"));
    m_previous = button(QStringLiteral("◀"), QStringLiteral("Página anterior"));
    m_next = button(QStringLiteral("▶"), QStringLiteral("Próxima página"));
    m_last = button(QStringLiteral("▶|"), QStringLiteral("Última página"));
    m_pageLabel = new QLabel(this);
    m_zoomBox = new QComboBox(this);
    // The items follow the order of the Zoom enumerators, because the box's index is cast straight
    // to Zoom and back.
    m_zoomBox->addItems({QStringLiteral("Largura da página"), QStringLiteral("Página inteira"), QStringLiteral("100%")});
    QToolButton *print = button(QStringLiteral("&Imprimir"), QStringLiteral("Imprimir o relatório"));
    QToolButton *pdf = button(QStringLiteral("Salvar &PDF"), QStringLiteral("Salvar o relatório como PDF"));
    QToolButton *planilha = button(QStringLiteral("Salvar P&lanilha"), QStringLiteral("Salvar o relatório como planilha"));
    QToolButton *close = button(QStringLiteral("&Fechar"), QStringLiteral("Fechar a visualização"));
    for (QWidget *w : std::initializer_list<QWidget *>{m_first, m_previous, m_pageLabel, m_next, m_last, m_zoomBox})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(print);
    bar->addWidget(pdf);
    bar->addWidget(planilha);
    bar->addWidget(close);

    m_view = new QLabel(this);
    m_view->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_view->setContentsMargins(PageMargin, PageMargin, PageMargin, PageMargin);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_view);
    // The label fills the viewport, so its own alignment centres a page narrower than the window.
    m_scroll->setWidgetResizable(true);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // Resize events are sent to the viewport and not to this dialog, hence the filter.
    m_scroll->viewport()->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QToolButton::clicked, this, &ReportPreviewWindow::firstPage);
    connect(m_previous, &QToolButton::clicked, this, &ReportPreviewWindow::previousPage);
    connect(m_next, &QToolButton::clicked, this, &ReportPreviewWindow::nextPage);
    connect(m_last, &QToolButton::clicked, this, &ReportPreviewWindow::lastPage);
    connect(print, &QToolButton::clicked, this, &ReportPreviewWindow::printDocument);
    connect(pdf, &QToolButton::clicked, this, &ReportPreviewWindow::savePdf);
    connect(planilha, &QToolButton::clicked, this, &ReportPreviewWindow::saveSpreadsheet);
    connect(close, &QToolButton::clicked, this, &QDialog::accept);
    // Connected after the items were added, since filling an empty box already changes its index
    // and would call setZoom() too early.
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this, [this](int i) { setZoom(Zoom(i)); });

    resize(900, 700);
    showPage(0);
}

ReportPreviewWindow::~ReportPreviewWindow() = default;

void ReportPreviewWindow::preview(ReportDocument document, QWidget *parent, Zoom zoom)
{
    if (document.pages.empty())
        return;
    ReportPreviewWindow window(std::move(document), parent);
    if (zoom != Zoom::PageWidth)
        window.setZoom(zoom);
    // exec() blocks until the window closes, so the window and its copy of the pages can live on
    // the stack.
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    window.exec();
}

void ReportPreviewWindow::previewOrPrint(ReportDocument document, bool direto, QWidget *parent)
{
    if (!direto) {
        preview(std::move(document), parent);
        return;
    }
    const ExportResult r = ReportPrinter::print(document);
    if (!r)
        Prompter::current().error(r.message);
}

QToolButton *ReportPreviewWindow::button(const QString &text, const QString &tip)
{
    auto *b = new QToolButton(this);
    b->setText(text);
    b->setToolTip(tip);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

QString ReportPreviewWindow::pageText() const
{
    // m_page counts from 0 and the text from 1: index 2 of 5 pages reads "Página 3 de 5". Without
    // pages both numbers are 0.
    return QStringLiteral("Página %1 de %2").arg(m_document.pageCount() ? m_page + 1 : 0).arg(m_document.pageCount());
}

void ReportPreviewWindow::setZoom(Zoom zoom)
{
    m_zoom = zoom;
    // Changing the box calls back into setZoom() through its signal. The index matches by then, so
    // the recursion stops after one level.
    if (m_zoomBox->currentIndex() != int(zoom))
        m_zoomBox->setCurrentIndex(int(zoom));
    render();
}

double ReportPreviewWindow::pixelsPerMm() const
{
    // Pages carry their own size, so the scale is that of the current page; the document's paper
    // stands in when there is none.
    QSizeF page = m_document.page.pageSize();
    if (m_page < m_document.pageCount())
        page = m_document.pages[size_t(m_page)].size;
    // Room for the page whether or not the scroll bar shows, so the zoom does not swing when it
    // appears.
    int bar = m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Measured on the scroll area and not on its viewport, whose size changes with the scroll
    // bars. With 880 pixels of width and a 16 pixel bar, 880 - 24 - 16 leaves 840, which is 4
    // pixels per millimetre on a 210 mm page.
    QSize room = m_scroll->contentsRect().size() - QSize(2 * PageMargin + bar, 2 * PageMargin);
    // At least one pixel, so the scale stays positive while the window is tiny or not yet laid
    // out.
    double byWidth = std::max(1, room.width()) / page.width();
    switch (m_zoom) {
    case Zoom::PageWidth: return byWidth;
    // The smaller scale makes both sides fit: 4 by width and 2 by height gives 2.
    case Zoom::WholePage: return std::min(byWidth, std::max(1, room.height()) / page.height());
    // 25.4 millimetres to the inch: a 96 dpi screen gives about 3.78 pixels per millimetre.
    case Zoom::Actual: return logicalDpiX() / 25.4;
    }
    return byWidth;
}

void ReportPreviewWindow::showPage(int index)
{
    int count = m_document.pageCount();
    // previousPage() and nextPage() pass -1 or the page count at the ends, and the clamp keeps
    // them on the first or last page. An empty document is handled apart, because std::clamp needs
    // an upper bound not below the lower one.
    m_page = count ? std::clamp(index, 0, count - 1) : 0;
    m_pageLabel->setText(pageText());
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < count);
    m_last->setEnabled(m_page + 1 < count);
    render();
    m_scroll->verticalScrollBar()->setValue(0);
}

void ReportPreviewWindow::render()
{
    if (m_page >= m_document.pageCount()) {
        m_view->clear();
        return;
    }
    const ReportPage &page = m_document.pages[size_t(m_page)];
    double scale = pixelsPerMm();
    // A 210 x 297 mm page at 4 pixels per millimetre becomes 840 x 1188 pixels. A new QImage holds
    // undefined pixels, so it must be filled before painting.
    QImage image(QSize(int(page.size.width() * scale), int(page.size.height() * scale)), QImage::Format_RGB32);
    image.fill(Qt::white);
    // Painters size fonts given in points by the image's resolution, so it has to agree with the
    // scale: 4 pixels per millimetre is 4000 dots per metre. The 0.5 rounds to the nearest
    // integer.
    int dotsPerMeter = int(scale * 1000 + 0.5);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    PagePainter::render(painter, page, scale);
    // Ended before the image is converted, so that all the drawing is in it.
    painter.end();
    m_view->setPixmap(QPixmap::fromImage(image));
}

void ReportPreviewWindow::printDocument()
{
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog opens, so it starts from the report's paper. ReportPrinter::render()
    // applies the first page's layout again afterwards, over what was picked in the dialog.
    if (!m_document.pages.empty())
        printer.setPageLayout(PagePainter::pageLayout(m_document.pages.front()));
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ExportResult result = ReportPrinter::render(m_document, printer);
    if (!result)
        Prompter::current().error(result.message);
}

void ReportPreviewWindow::savePdf()
{
    QString fileName = Prompter::current().saveFileName(QStringLiteral("Salvar como PDF"),
                                                        QStringLiteral("Arquivo PDF|*.PDF"), m_document.title);
    // An empty name ends the save quietly: no file is written and no message shown.
    // saveSpreadsheet() follows the same steps.
    if (fileName.isEmpty())
        return;
    ExportResult result = PdfRenderer::render(m_document, fileName);
    if (!result)
        Prompter::current().error(result.message);
}

void ReportPreviewWindow::saveSpreadsheet()
{
    QString fileName = Prompter::current().saveFileName(QStringLiteral("Salvar como planilha"),
                                                        QStringLiteral("Planilha do Excel|*.XLSX"), m_document.title);
    if (fileName.isEmpty())
        return;
    ExportResult result = XlsxRenderer::render(m_document, fileName);
    if (!result)
        Prompter::current().error(result.message);
}

// The zoom follows the view's size, which is known only once the layout has placed it.
bool ReportPreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    // At Actual the scale depends on the screen's resolution alone, so a resize needs no new
    // bitmap. The event is still passed on, so the viewport handles it as usual.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_zoom != Zoom::Actual)
        render();
    return QDialog::eventFilter(watched, event);
}

void ReportPreviewWindow::keyPressEvent(QKeyEvent *event)
{
    // Home and End turn pages only together with Ctrl. Without it, and for other keys, the event
    // goes to QDialog, which closes the window on Escape.
    switch (event->key()) {
    case Qt::Key_PageDown: nextPage(); return;
    case Qt::Key_PageUp: previousPage(); return;
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier) {
            firstPage();
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            lastPage();
            return;
        }
        break;
    default: break;
    }
    QDialog::keyPressEvent(event);
}
