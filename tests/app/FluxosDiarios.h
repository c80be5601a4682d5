#pragma once

// What the daily-flow walks share: the demo installation's settings, the balances printed as
// tables and read back for the checks, the screens opened from the menu, the modal windows
// answered as the user answers them, the printed documents read back from PDF, the boxes shown
// and the user who logs in for the next step.

#include "ProgramaCompleto.h"

#include "report/PdfRenderer.h"
#include "report/ReportDocument.h"
#include "report/ReportPreviewWindow.h"
#include "report/ReportTestHelpers.h"
#include "data/Decimal.h"
#include "shell/MenuPrincipalWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>

// The stock names and report page of the demo installation, as scripts/run.sh writes them.
inline const QString ConfigDemo = QStringLiteral("saldonegativo=S\n[estoque]\nestoque1=ALMOXARIFADO CENTRAL\n"
                                          "estoque2=FARMÁCIA CENTRAL\nestoque3=FARMÁCIA SATÉLITE UTI\n"
                                          "[relatorios]\npagina=A4\n");

using Linhas = QList<QStringList>;

// Rows of a query as trimmed texts, decimals without trailing zeros.
inline Linhas consulta(ProgramaCompleto &p, const QString &banco, const QString &sql, QStringList *titulos = nullptr)
{
    Linhas linhas;
    Transaction tr(p.dbs.database(banco));
    Query q(tr);
    q.setSql(sql);
    q.open();
    if (titulos) {
        titulos->clear();
        for (int i = 0; i < q.fieldCount(); ++i)
            *titulos << q.field(i).fieldName();
    }
    for (; !q.eof(); q.next()) {
        QStringList linha;
        for (int i = 0; i < q.fieldCount(); ++i) {
            const QVariant v = q.value(i);
            QString t = v.isNull()                         ? QStringLiteral("-")
                        : v.typeId() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toString()
                                                               : v.toString().trimmed();
            if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
                t = v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
            else if (t.contains(u'.') && !t.contains(u' ')) {
                bool ok = false;
                t.toDouble(&ok);
                if (ok) {
                    while (t.endsWith(u'0'))
                        t.chop(1);
                    if (t.endsWith(u'.'))
                        t.chop(1);
                }
            }
            linha << t;
        }
        linhas << linha;
    }
    tr.commit();
    return linhas;
}

// The demo's product named `nome`; 0 when there is none.
inline qint64 produtoDemo(ProgramaCompleto &p, const QString &nome)
{
    return le(p.dbs.zelva(), QStringLiteral("SELECT NUMERO FROM PRODUTOS WHERE A_NOME = '%1'").arg(nome)).toLongLong();
}

// Prints the query's rows under a title, in columns, as the walk's balance at this step.
inline Linhas mostra(ProgramaCompleto &p, const QString &titulo, const QString &banco, const QString &sql)
{
    QStringList titulos;
    const Linhas linhas = consulta(p, banco, sql, &titulos);
    QList<int> larguras;
    for (const QString &t : titulos)
        larguras << t.size();
    for (const QStringList &l : linhas)
        for (int i = 0; i < l.size(); ++i)
            larguras[i] = std::max(larguras[i], int(l[i].size()));
    auto imprime = [&](const QStringList &l) {
        QString s = QStringLiteral("  ");
        for (int i = 0; i < l.size(); ++i)
            s += l[i].leftJustified(larguras[i]) + QStringLiteral("  ");
        std::cout << s.trimmed().prepend(QStringLiteral("  ")).toStdString() << '\n';
    };
    std::cout << "\n== " << titulo.toStdString() << " ==\n";
    imprime(titulos);
    for (const QStringList &l : linhas)
        imprime(l);
    if (linhas.isEmpty())
        std::cout << "  (nenhuma linha)\n";
    std::cout.flush();
    return linhas;
}

inline void passo(const QString &texto)
{
    std::cout << "\n### " << texto.toStdString() << '\n';
    std::cout.flush();
}

// The screen of class T the menu item opens, as user and stock of `p` open it.
template <class T>
T *abreDoMenu(ProgramaCompleto &p, const char *caption)
{
    const MenuPrincipal::Item *item = MenuPrincipal::itemPorCaption(QString::fromUtf8(caption));
    EXPECT_NE(item, nullptr) << caption;
    if (!item)
        return nullptr;
    p.janela->menu()->executa(*item);
    T *tela = nullptr;
    espera([&] { return (tela = p.janela->findChild<T *>()) != nullptr; });
    EXPECT_NE(tela, nullptr) << caption;
    // The screen the item opened is the one the user works on (the window's focus is there).
    for (QMdiSubWindow *sub : p.janela->areaTelas()->subWindowList())
        if (sub->widget() == tela || sub->isAncestorOf(tela))
            p.janela->areaTelas()->setActiveSubWindow(sub);
    espera([] { return false; }, 50);
    return tela;
}

// While alive, answers each modal window that opens: `trata` first (true when it answered the
// window), a print preview keeps its document and is closed as the user closes it, any other
// box is closed as the walk's fixture closes it.
struct Modais {
    ProgramaCompleto &p;
    std::function<bool(QWidget *)> trata;
    QList<ReportDocument> previas;
    QTimer olha;

    explicit Modais(ProgramaCompleto &programa, std::function<bool(QWidget *)> t = {})
        : p(programa), trata(std::move(t))
    {
        p.fechaModais.stop();
        QObject::connect(&olha, &QTimer::timeout, [this] {
            QWidget *m = QApplication::activeModalWidget();
            if (!m || (trata && trata(m)))
                return;
            if (auto *v = qobject_cast<ReportPreviewWindow *>(m)) {
                previas << v->document();
                v->close();
            } else if (auto *d = qobject_cast<QDialog *>(m)) {
                d->reject();
            } else {
                m->close();
            }
        });
        olha.start(20);
    }
    ~Modais()
    {
        olha.stop();
        p.fechaModais.start(20);
    }
};

// Runs `acao` (a click that prints) and keeps what the print preview shows.
inline QList<ReportDocument> imprimeComPrevia(ProgramaCompleto &p, const std::function<void()> &acao)
{
    Modais m(p);
    acao();
    espera([] { return false; }, 50);
    return m.previas;
}

// The document as pdftotext reads it back from its PDF.
inline QString textoDoPdf(const ReportDocument &doc, const QString &arquivo)
{
    const ExportResult r = PdfRenderer::render(doc, arquivo);
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    // ZELVARO_CAPTURA=folder keeps the walk's PDFs to look at.
    if (const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA"); !pasta.isEmpty())
        QFile::copy(arquivo, QDir(pasta).filePath(QFileInfo(arquivo).fileName()));
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
}

// The boxes shown since the last look, and none left for the next one.
inline QStringList avisos(ProgramaCompleto &p)
{
    QStringList t = p.prompter.texts();
    p.prompter.shown.clear();
    return t;
}


// The user logs out and `usuario` logs in, as the login window lets a user in: the open screens
// close first.
inline void entraComo(ProgramaCompleto &p, int usuario)
{
    p.janela->areaTelas()->closeAllSubWindows();
    // The closed screens go now: the next one of their kind opened from the menu is a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    espera([] { return false; }, 50);
    ASSERT_TRUE(loginComo(p.janela->logica(), p.ctx, usuario)());
    // The login window gives the main window back the keyboard.
    p.janela->activateWindow();
    espera([&] { return p.janela->isActiveWindow(); });
    p.prompter.shown.clear();
}

// The running program again on stock `estoque`, as the program started with that stock on its
// command line over the same databases, and `usuario` logging in there.
inline void entraNoEstoque(ProgramaCompleto &p, const QString &estoque, int usuario)
{
    p.janela->areaTelas()->closeAllSubWindows();
    espera([] { return false; }, 50);
    p.ctx.EstoqueAtual = estoque;
    p.dados->w_NumFarmacia = estoque.toInt();
    entraComo(p, usuario);
}

// Types `texto` into the box named `nome` of `tela` as the user does: focus, the text key by key
// over what the box held, then Tab to leave the box.
inline void digita(QWidget *tela, const QString &nome, const QString &texto)
{
    auto *e = tela->findChild<QLineEdit *>(nome);
    ASSERT_NE(e, nullptr) << nome.toStdString();
    e->setFocus(Qt::MouseFocusReason);
    e->selectAll();
    for (const QChar c : texto) {
        QKeyEvent tecla(QEvent::KeyPress, int(c.toUpper().unicode()), Qt::NoModifier, QString(c));
        QApplication::sendEvent(e, &tecla);
    }
    EXPECT_EQ(e->text(), texto) << nome.toStdString();
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(e, &tab);
    if (e->hasFocus())
        emit e->editingFinished();
    espera([] { return false; }, 30);
}

// Chooses the entry of the list named `nome` whose data is `valor` (the first entry when
// `valor` is invalid), as a click on it does.
inline void escolhe(QWidget *tela, const QString &nome, const QVariant &valor = {})
{
    auto *c = tela->findChild<QComboBox *>(nome);
    ASSERT_NE(c, nullptr) << nome.toStdString();
    const int i = valor.isValid() ? c->findData(valor) : 0;
    ASSERT_GE(i, 0) << nome.toStdString() << " " << valor.toString().toStdString();
    ASSERT_LT(i, c->count()) << nome.toStdString();
    c->setCurrentIndex(i);
    emit c->activated(i);
    espera([] { return false; }, 30);
}
