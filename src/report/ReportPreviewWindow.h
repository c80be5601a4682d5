#pragma once

#include "report/ReportDocument.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

// The on-screen preview of a laid-out report: opens maximised with the page zoomed to the
// window's width, pages through the document, prints it (print dialog) and saves it as PDF or
// as a spreadsheet (file choice and failures through the Prompter). Modal, as reports are previewed from
// modal filter dialogs; it keeps its own copy of the pages.
//
//   ReportPreviewWindow::preview(relatorio.prepare(), this);
class ReportPreviewWindow : public QDialog {
    Q_OBJECT
public:
    enum class Zoom { PageWidth, WholePage, Actual };

    ReportPreviewWindow(ReportDocument document, QWidget *parent);
    ~ReportPreviewWindow() override;

    // Shows the document maximised and returns when the window closes; a document without
    // pages (a report that does not print empty) shows nothing.
    static void preview(ReportDocument document, QWidget *parent, Zoom zoom = Zoom::PageWidth);
    // The preview, or with `direto` the default printer (a failure is told to the user): the
    // two outputs of a screen's print button and its "Direto" box.
    static void previewOrPrint(ReportDocument document, bool direto, QWidget *parent);

    const ReportDocument &document() const { return m_document; }
    int currentPage() const { return m_page; }
    QString pageText() const;
    Zoom zoom() const { return m_zoom; }
    void setZoom(Zoom zoom);
    // The scale of the page on screen, in screen pixels per millimetre.
    double pixelsPerMm() const;

public slots:
    void showPage(int index);
    void firstPage() { showPage(0); }
    void previousPage() { showPage(m_page - 1); }
    void nextPage() { showPage(m_page + 1); }
    void lastPage() { showPage(m_document.pageCount() - 1); }
    void printDocument();
    void savePdf();
    // Headings and rows as a spreadsheet (xlsx), in a file the user chooses.
    void saveSpreadsheet();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QToolButton *button(const QString &text, const QString &tip);
    void render();

    ReportDocument m_document;
    int m_page = 0;
    Zoom m_zoom = Zoom::PageWidth;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_view = nullptr;
    QLabel *m_pageLabel = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QToolButton *m_first = nullptr, *m_previous = nullptr, *m_next = nullptr, *m_last = nullptr;
};
