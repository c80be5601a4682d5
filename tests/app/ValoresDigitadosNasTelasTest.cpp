// Every window the menu opens, swept for its number and date boxes and its grids' numeric
// columns, as it opens and again while a new record is included by its toolbar's "Incluir": each
// box the user can reach is typed into with QTest clicks and keys in the user's order. "abc" and a
// value past the column are refused in Portuguese with nothing written to the field; "1,5" is one
// and a half (refused where the column has no decimals); "1.180" is a thousand one hundred and
// eighty; a date box clicked anywhere refuses 31/02/2026 with its message, the box as it was, and
// takes 01/08/2026. What the kit writes is the field's value, checked once the box or cell is
// left; the record is then cancelled, so nothing reaches the tables. Windows the menu opens as
// modal dialogs (report filters) are swept while they are open. Prints what it covered, per window.

#include "ProgramaCompleto.h"

#include "base/ControleDeErro.h"
#include "data/Dataset.h"
#include "reportkit/FiltroRelatorio.h"
#include "reportkit/FiltroRelatorioDialog.h"
#include "shell/MenuPrincipalWindow.h"
#include "ui/BarraCadastro.h"
#include "ui/CaixaInteiro.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/FieldBinder.h"
#include "ui/LookupProvider.h"
#include "ui/MenuPrincipal.h"
#include "ui/ValorDigitado.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>

namespace {

bool tipoNumerico(const Field *f)
{
    return f && isNumericType(f->dataType()) && !f->mostraSoHora();
}

bool comDecimais(const Field *f)
{
    return f->dataType() == FieldType::Float || (f->dataType() == FieldType::Numeric && f->scale() > 0);
}

// Past the greatest value the field's column holds: its integer digits and one more.
QString alemDaFaixa(const Field *f)
{
    const std::optional<ValorDigitado::Faixa> l = ValorDigitado::faixa(*f);
    if (!l)
        return QStringLiteral("99999999999999999999");
    return l->maximo.rounded(0, Decimal::Rounding::TowardZero).toString().section(u'.', 0, 0) + u'0';
}

// A box for a whole date (a month box, "MM/yyyy", and a date with its time are boxes of another kind).
bool caixaDeData(const QDateEdit *d)
{
    const QDateTimeEdit::Sections s = d->displayedSections();
    return !(s & QDateTimeEdit::TimeSections_Mask) && (s & QDateTimeEdit::DaySection) && (s & QDateTimeEdit::MonthSection)
           && (s & QDateTimeEdit::YearSection);
}

// Reachable by the user now: shown, enabled and editable.
bool alcancavel(const QWidget *w)
{
    if (!w->isVisible() || !w->isEnabled())
        return false;
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return !e->isReadOnly();
    if (auto *d = qobject_cast<const QDateEdit *>(w))
        return !d->isReadOnly();
    return true;
}

// A box of a dialog the window opened and closed again, kept as its hidden child (the count's
// choice of classes and groups): not one of the window's boxes.
bool deDialogoFechado(const QWidget *tela, const QWidget *w)
{
    return w->window() != tela->window() && !w->window()->isVisible();
}

// For each kind of box, what became of each box of a window (keyed by the box): typed into, read
// only by design and proved to change nothing when typed into, not shown to the user in that
// state by the window's own rule, or out of the user's reach (with why). A box covered in one of
// the window's states (as opened, including) is covered.
enum class Situacao { Fora, NaoMostrada, SomenteLeitura, Digitada };
struct Contagem {
    std::map<QString, std::pair<Situacao, QString>> caixas;
    void marca(const QString &chave, Situacao s, const QString &porque = QString())
    {
        auto it = caixas.find(chave);
        if (it == caixas.end() || int(it->second.first) < int(s))
            caixas[chave] = {s, porque};
    }
    int conta(Situacao s) const
    {
        int n = 0;
        for (const auto &[chave, v] : caixas)
            n += v.first == s;
        return n;
    }
    QStringList fora() const
    {
        QStringList l;
        for (const auto &[chave, v] : caixas)
            if (v.first == Situacao::Fora)
                l << chave.section(u'|', 1) + u' ' + v.second;
        return l;
    }
    // The boxes of `o` under `prefixo` (the window they belong to).
    void junta(const Contagem &o, const QString &prefixo = QString())
    {
        for (const auto &[chave, v] : o.caixas)
            marca(prefixo + chave, v.first, v.second);
    }
};

struct Cobertura {
    Contagem numeros;
    Contagem datas;
    Contagem colunas;
    // Boxes no field is bound to, whose number the screen reads itself (filters).
    Contagem avulsas;
    void junta(const Cobertura &o, const QString &prefixo = QString())
    {
        avulsas.junta(o.avulsas, prefixo);
        numeros.junta(o.numeros, prefixo);
        datas.junta(o.datas, prefixo);
        colunas.junta(o.colunas, prefixo);
    }
};

// The documents' headers as their user begins them, before the sweep types into the boxes.
namespace documentos {

void clicaEm(QWidget *w)
{
    w->window()->activateWindow();
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    QApplication::processEvents();
}

void digitaEm(QWidget *w, const QString &texto)
{
    clicaEm(w);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), texto);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
}

// A list box set to the item that begins with `texto`, typed as the user types into it.
void escolhe(QComboBox *c, const QString &texto)
{
    clicaEm(c);
    if (QWidget *popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
    QTest::keyClicks(c, texto);
    QTest::keyClick(c, Qt::Key_Tab);
    QApplication::processEvents();
}

} // namespace documentos

// A new entry: its supplier first (the box keeps the focus until one is typed), then a freight
// paid by the receiver, which shows the freight's value box.
void comecaDocumento(ProgramaCompleto &p, QWidget *tela)
{
    using namespace documentos;
    const QString classe = QString::fromLatin1(tela->metaObject()->className());
    p.prompter.shown.clear();
    if (classe == u"TCad_EntradaWindow") {
        if (auto *fornecedor = tela->findChild<QLineEdit *>(QStringLiteral("w_CliFor")))
            digitaEm(fornecedor, QStringLiteral("1"));
    }
    EXPECT_EQ(p.prompter.texts(), QStringList()) << classe.toStdString();
    p.prompter.shown.clear();
}

// A new entry given what its user gives it before its lines (invoice number, supplier, cost
// centre, then the freight paid by the receiver: chosen after the supplier, whose own freight the
// supplier box sets) and saved: an open entry, neither locked nor posted. Its first line is
// typed as the user types one, a product's code and Return, so that its columns are typed into.
void abreEntrada(ProgramaCompleto &p, QWidget *tela, BarraCadastro *barra)
{
    using namespace documentos;
    Dataset &cabecalho = *barra->acoes()->dataset();
    p.prompter.shown.clear();
    if (QToolButton *incluir = barra->botao(AcoesCadastro::Incluir);
        incluir && incluir->isEnabled() && cabecalho.state() != Dataset::State::Insert) {
        QTest::mouseClick(incluir, Qt::LeftButton);
        QApplication::processEvents();
    }
    if (auto *nota = tela->findChild<QLineEdit *>(QStringLiteral("w_NumeroNF")))
        digitaEm(nota, QStringLiteral("4455"));
    if (auto *fornecedor = tela->findChild<QLineEdit *>(QStringLiteral("w_CliFor")))
        digitaEm(fornecedor, QStringLiteral("1"));
    if (auto *centro = tela->findChild<QLineEdit *>(QStringLiteral("w_CCusto")))
        digitaEm(centro, QStringLiteral("8"));
    // The list opened by the click, its item picked from it.
    if (auto *frete = tela->findChild<QComboBox *>(QStringLiteral("w_TipoFrete"))) {
        clicaEm(frete);
        QWidget *lista = QApplication::activePopupWidget();
        QWidget *alvo = lista && QApplication::focusWidget() ? QApplication::focusWidget() : frete;
        QTest::keyClicks(alvo, QStringLiteral("F"));
        if (lista)
            QTest::keyClick(alvo, Qt::Key_Return);
        QApplication::processEvents();
        QTest::keyClick(frete, Qt::Key_Tab);
        QApplication::processEvents();
    }
    if (QToolButton *salvar = barra->botao(AcoesCadastro::Salvar); salvar && salvar->isVisible() && salvar->isEnabled()) {
        QTest::mouseClick(salvar, Qt::LeftButton);
        QApplication::processEvents();
    }
    EXPECT_EQ(p.prompter.texts(), QStringList()) << "the entry's header";
    EXPECT_EQ(cabecalho.state(), Dataset::State::Browse) << "the new entry was not saved";
    p.prompter.shown.clear();
    auto *linhas = tela->findChild<DBGrid *>(QStringLiteral("GridProdutos"));
    if (!linhas || cabecalho.state() != Dataset::State::Browse)
        return;
    if (auto *paginas = tela->findChild<QTabWidget *>(QStringLiteral("PageControl2")))
        for (int i = 0; i < paginas->count(); ++i)
            if (paginas->tabText(i) == u"Produtos" && paginas->currentIndex() != i)
                QTest::mouseClick(paginas->tabBar(), Qt::LeftButton, {}, paginas->tabBar()->tabRect(i).center());
    QApplication::processEvents();
    clicaEm(linhas->viewport());
    QTest::keyClick(linhas, Qt::Key_Insert);
    QApplication::processEvents();
    const int numero = linhas->datasetModel()->columnOf(QStringLiteral("NUMERO"));
    const QModelIndex celula = linhas->datasetModel()->index(std::max(0, linhas->currentIndex().row()), numero);
    QTest::mouseClick(linhas->viewport(), Qt::LeftButton, {}, linhas->visualRect(celula).center());
    QApplication::processEvents();
    for (Qt::Key k : {Qt::Key_1, Qt::Key_Tab, Qt::Key_Return})
        if (QWidget *w = QApplication::focusWidget()) {
            QTest::keyClick(w, k);
            QApplication::processEvents();
        }
    EXPECT_EQ(p.prompter.texts(), QStringList()) << "the entry's first line";
    EXPECT_EQ(linhas->datasetModel()->rowCount(), 1) << "the entry's first line";
    p.prompter.shown.clear();
}

// A count's items as its user brings them in: "Inclusão automática", then, in the list of
// classes and groups it opens, the medicines' analgesics (products received with lots into the
// running stock) clicked, "Selecionar" and the list closed. The list is modal: the user's clicks
// in it run while it is open, before the sweep's watch closes a window it did not open.
void incluiItensDoAjuste(ProgramaCompleto &p, QWidget *tela, BarraCadastro *barra)
{
    using namespace documentos;
    // A stock with no cost centre of its own leaves the count's header to the user's choice of one.
    Dataset &cabecalho = *barra->acoes()->dataset();
    if (QToolButton *incluir = barra->botao(AcoesCadastro::Incluir); cabecalho.isEmpty() && incluir && incluir->isEnabled()) {
        clicaEm(incluir);
        QComboBox *centro = nullptr;
        for (QComboBox *c : tela->findChildren<QComboBox *>())
            if ((c->objectName() == u"CCUSTO" || c->objectName() == u"bd_CCusto") && c->isVisible())
                centro = c;
        if (centro && centro->isVisible() && centro->isEnabled()) {
            // The list the click opens, its first centre picked in it.
            clicaEm(centro);
            QWidget *lista = QApplication::activePopupWidget();
            QWidget *alvo = lista && QApplication::focusWidget() ? QApplication::focusWidget() : centro;
            QTest::keyClick(alvo, Qt::Key_Down);
            if (lista)
                QTest::keyClick(alvo, Qt::Key_Return);
            QApplication::processEvents();
            QTest::keyClick(centro, Qt::Key_Tab);
            QApplication::processEvents();
        }
        if (QToolButton *salvar = barra->botao(AcoesCadastro::Salvar); salvar && salvar->isEnabled())
            clicaEm(salvar);
    }
    auto *automatica = tela->findChild<QPushButton *>(QStringLiteral("BotaoInclusaoAutomatica"));
    auto *itens = tela->findChild<DBGrid *>(QStringLiteral("DBGridItens"));
    ASSERT_TRUE(automatica && itens && itens->datasetModel()) << "the count's inclusion of items";
    p.prompter.shown.clear();
    // Each class, then each of its groups, clicked and "Selecionar" pressed until one brings items
    // of the running stock in, as a user looks for the products he counts.
    bool escolhido = false;
    QTimer::singleShot(0, tela, [&escolhido, &p] {
        QWidget *lista = QApplication::activeModalWidget();
        if (!lista || lista->objectName() != u"TFormAjusteEscolha")
            return;
        auto *selecionar = lista->findChild<QPushButton *>(QStringLiteral("BotaoSelecionar"));
        auto *classes = lista->findChild<DBGrid *>(QStringLiteral("DBGridClasses"));
        auto *grupos = lista->findChild<DBGrid *>(QStringLiteral("DBGridGrupos"));
        if (!selecionar || !classes || !grupos || !classes->datasetModel() || !grupos->datasetModel())
            return;
        // The rows a shown grid fetches as it lays itself out; the watch that closes stray
        // windows must not run meanwhile, so no event loop turns here.
        auto linhas = [](DBGrid *g) {
            DatasetModel *m = g->datasetModel();
            while (m->canFetchMore(QModelIndex()))
                m->fetchMore(QModelIndex());
            return m->rowCount();
        };
        auto clicaLinha = [](DBGrid *g, int i) {
            const QModelIndex celula = g->datasetModel()->index(i, 1);
            g->scrollTo(celula);
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(celula).center());
            QCoreApplication::sendPostedEvents();
            return g->currentIndex().row() == i;
        };
        for (int c = 0; c < linhas(classes) && !escolhido; ++c) {
            if (!clicaLinha(classes, c))
                continue;
            for (int g = 0; g < linhas(grupos) && !escolhido; ++g) {
                if (!clicaLinha(grupos, g))
                    continue;
                p.prompter.shown.clear();
                QTest::mouseClick(selecionar, Qt::LeftButton);
                const QStringList ditos = p.prompter.texts();
                escolhido = !ditos.isEmpty() && ditos.last().startsWith(QStringLiteral("Foram adicionados "))
                            && !ditos.last().startsWith(QStringLiteral("Foram adicionados 0 "));
            }
        }
        QTest::keyClick(lista, Qt::Key_Escape);
    });
    clicaEm(automatica);
    EXPECT_TRUE(escolhido) << "no class and group of the inclusion's lists brought items in";
    const QStringList ditos = p.prompter.texts();
    // The items listed as the shown grid fetches them, and the first clicked, so that the lots
    // grid shows its lots.
    QApplication::processEvents();
    DatasetModel *m = itens->datasetModel();
    while (m->canFetchMore(QModelIndex()))
        m->fetchMore(QModelIndex());
    EXPECT_GT(m->rowCount(), 0) << "no item included in the count: " << ditos.join(u'|').toStdString();
    if (m->rowCount() > 0) {
        itens->scrollTo(m->index(0, 0));
        QTest::mouseClick(itens->viewport(), Qt::LeftButton, {}, itens->visualRect(m->index(0, 0)).center());
        QApplication::processEvents();
    }
    p.prompter.shown.clear();
}

// Documents of a cost centre, begun again by "Incluir" once their new header was swept, given
// one (typed, or picked from its list) and saved: an open document, whose lines the user types.
// False for a window of another kind.
bool abreDocumento(ProgramaCompleto &p, QWidget *tela, BarraCadastro *barra)
{
    using namespace documentos;
    const QString classe = QString::fromLatin1(tela->metaObject()->className());
    if (classe == u"TCad_EntradaWindow" && barra->acoes() && barra->acoes()->dataset()) {
        abreEntrada(p, tela, barra);
        return true;
    }
    static const std::set<QString> deCentroDeCusto = {
        QStringLiteral("TCad_SaidaWindow"), QStringLiteral("TCad_PVWindow"), QStringLiteral("TCad_SolDevWindow"),
        QStringLiteral("TCad_AjusteWindow"), QStringLiteral("TRoupaSujasWindow")};
    if (!deCentroDeCusto.count(classe) || !barra->acoes() || !barra->acoes()->dataset())
        return false;
    Dataset &cabecalho = *barra->acoes()->dataset();
    p.prompter.shown.clear();
    if (QToolButton *incluir = barra->botao(AcoesCadastro::Incluir);
        incluir && incluir->isEnabled() && cabecalho.state() != Dataset::State::Insert) {
        QTest::mouseClick(incluir, Qt::LeftButton);
        QApplication::processEvents();
    }
    bool centro = false;
    for (QLineEdit *e : tela->findChildren<QLineEdit *>()) {
        const Field *f = FieldBinder::boundField(e);
        if (!centro && f && f->fieldName() == u"CCUSTO" && e->isVisible() && e->isEnabled() && !e->isReadOnly()) {
            digitaEm(e, QStringLiteral("8"));
            centro = true;
        }
    }
    // The linen's weighing: its kilos, cost centre, laundry and time.
    if (classe == u"TRoupaSujasWindow") {
        for (QLineEdit *e : tela->findChildren<QLineEdit *>()) {
            const Field *f = FieldBinder::boundField(e);
            if (f && f->fieldName() == u"QUANTIDADE")
                digitaEm(e, QStringLiteral("10"));
        }
        if (auto *e = tela->findChild<QLineEdit *>(QStringLiteral("edCCusto")))
            digitaEm(e, QStringLiteral("8"));
        if (auto *e = tela->findChild<QLineEdit *>(QStringLiteral("edLavanderia")))
            digitaEm(e, QStringLiteral("1"));
        for (QRadioButton *r : tela->findChildren<QRadioButton *>())
            if (r->isVisible()) {
                clicaEm(r);
                break;
            }
        centro = true;
    }
    for (QComboBox *c : tela->findChildren<QComboBox *>())
        if (!centro && (c->objectName() == u"CCUSTO" || c->objectName() == u"bd_CCusto") && c->isVisible() && c->isEnabled()
            && c->count() > 0) {
            clicaEm(c);
            if (QWidget *popup = QApplication::activePopupWidget())
                QTest::keyClick(popup, Qt::Key_Escape);
            QTest::keyClick(c, Qt::Key_Down);
            QTest::keyClick(c, Qt::Key_Tab);
            QApplication::processEvents();
            centro = true;
        }
    if (QToolButton *salvar = barra->botao(AcoesCadastro::Salvar); salvar && salvar->isVisible() && salvar->isEnabled()) {
        QTest::mouseClick(salvar, Qt::LeftButton);
        QApplication::processEvents();
    }
    // The weighing saved is listed as the user lists it: "Filtrar".
    if (auto *filtrar = tela->findChild<QPushButton *>(QStringLiteral("Filtrar")); filtrar && classe == u"TRoupaSujasWindow")
        clicaEm(filtrar);
    if (classe == u"TCad_AjusteWindow")
        incluiItensDoAjuste(p, tela, barra);
    EXPECT_EQ(p.prompter.texts(), QStringList()) << classe.toStdString();
    EXPECT_EQ(cabecalho.state(), Dataset::State::Browse) << classe.toStdString() << ": the new header was not saved";
    p.prompter.shown.clear();
    return true;
}

// The entry the user exports is one with instalments and their apportionment: the entries
// listed are clicked down the list until the instalments' grid shows some.
void escolheEntradaComParcelas(QWidget *tela)
{
    auto *entradas = tela->findChild<DBGrid *>(QStringLiteral("DBGrid1"));
    auto *parcelas = tela->findChild<DBGrid *>(QStringLiteral("DBGrid2"));
    auto *rateio = tela->findChild<DBGrid *>(QStringLiteral("DBGrid3"));
    if (!entradas || !parcelas || !rateio || !entradas->datasetModel() || !parcelas->datasetModel()
        || !rateio->datasetModel())
        return;
    DatasetModel *m = entradas->datasetModel();
    auto temParcelas = [&] { return parcelas->datasetModel()->rowCount() > 0 && rateio->datasetModel()->rowCount() > 0; };
    for (int i = 0; i < m->rowCount() && !temParcelas(); ++i) {
        const QModelIndex celula = m->index(i, 0);
        entradas->scrollTo(celula);
        QTest::mouseClick(entradas->viewport(), Qt::LeftButton, {}, entradas->visualRect(celula).center());
        QApplication::processEvents();
    }
    EXPECT_TRUE(temParcelas()) << "no entry listed has instalments and apportionment";
}

// The states a user brings a window to before it shows some of its boxes.
namespace mostradas {

using namespace documentos;

BarraCadastro *barraDeIncluir(QWidget *tela)
{
    for (BarraCadastro *barra : tela->findChildren<BarraCadastro *>()) {
        QToolButton *incluir = barra->botao(AcoesCadastro::Incluir);
        if (barra->isVisible() && incluir && incluir->isVisible() && incluir->isEnabled() && barra->acoes()
            && barra->acoes()->dataset())
            return barra;
    }
    return nullptr;
}

// An item picked from the list the click on the box opens: its first letters typed into the
// list, Return.
void escolheNaLista(QComboBox *c, const QString &texto)
{
    clicaEm(c);
    QWidget *lista = QApplication::activePopupWidget();
    QWidget *alvo = lista && QApplication::focusWidget() ? QApplication::focusWidget() : c;
    QTest::keyClicks(alvo, texto);
    if (lista)
        QTest::keyClick(alvo, Qt::Key_Return);
    QApplication::processEvents();
}

bool inclui(ProgramaCompleto &p, BarraCadastro *barra)
{
    p.prompter.shown.clear();
    QTest::mouseClick(barra->botao(AcoesCadastro::Incluir), Qt::LeftButton);
    QApplication::processEvents();
    return barra->acoes()->dataset()->state() == Dataset::State::Insert;
}

// A new exit of a type with a partner: "2-Emprestimo" picked from the type list, which shows
// the supplier box.
bool saidaComParceiro(ProgramaCompleto &p, QWidget *tela)
{
    BarraCadastro *barra = barraDeIncluir(tela);
    auto *tipo = tela->findChild<QComboBox *>(QStringLiteral("w_TipoSaida"));
    if (!barra || !tipo || !inclui(p, barra))
        return false;
    escolheNaLista(tipo, QStringLiteral("2"));
    EXPECT_EQ(barra->acoes()->dataset()->state(), Dataset::State::Insert) << "the type's list left the new exit";
    EXPECT_EQ(tipo->currentText(), u"2-Emprestimo");
    EXPECT_EQ(barra->acoes()->dataset()->fieldByName(QStringLiteral("TIPOSAIDA")).asString().trimmed(), u"2");
    auto *parceiro = tela->findChild<QLineEdit *>(QStringLiteral("w_CliFor"));
    EXPECT_TRUE(parceiro && parceiro->isVisible()) << "a loan shows no supplier box";
    EXPECT_EQ(p.prompter.texts(), QStringList()) << "the loan's type";
    p.prompter.shown.clear();
    return true;
}

// A new quotation for a reason that restocks no stock ("COMPRA EMERGENCIAL", picked from the
// reasons' list): it is bought for a cost centre, whose box it shows.
bool cotacaoParaCentroDeCusto(ProgramaCompleto &p, QWidget *tela)
{
    BarraCadastro *barra = barraDeIncluir(tela);
    auto *motivos = tela->findChild<QComboBox *>(QStringLiteral("ListaMOTIVOCOMPRA"));
    if (!barra || !motivos || !inclui(p, barra))
        return false;
    escolheNaLista(motivos, QStringLiteral("COMPRA"));
    EXPECT_EQ(barra->acoes()->dataset()->state(), Dataset::State::Insert) << "the reasons' list left the new quotation";
    EXPECT_EQ(motivos->currentText(), u"COMPRA EMERGENCIAL");
    auto *centro = tela->findChild<QLineEdit *>(QStringLiteral("CCUSTO"));
    EXPECT_TRUE(centro && centro->isVisible()) << "a quotation for an emergency shows no cost centre";
    EXPECT_EQ(p.prompter.texts(), QStringList()) << "the quotation's reason";
    p.prompter.shown.clear();
    return true;
}

// A return request saved, given a kit line: the "Kits" page clicked, "Incluir Kit", F1 on the
// kit's cell opens the kit search, whose first kit is clicked and confirmed by "&Ok"; the line
// saved by "Gravar Kit".
bool devolucaoComKit(ProgramaCompleto &p, QWidget *tela)
{
    BarraCadastro *barra = barraDeIncluir(tela);
    auto *paginas = tela->findChild<QTabWidget *>(QStringLiteral("PageControlItens"));
    auto *kits = tela->findChild<DBGrid *>(QStringLiteral("DBGridKits"));
    auto *novo = tela->findChild<QPushButton *>(QStringLiteral("BotaoNovoKit"));
    auto *grava = tela->findChild<QPushButton *>(QStringLiteral("BotaoGravarKit"));
    if (!barra || !paginas || !kits || !novo || !grava || !abreDocumento(p, tela, barra))
        return false;
    for (int i = 0; i < paginas->count(); ++i)
        if (paginas->tabText(i) == u"Kits" && paginas->currentIndex() != i) {
            tela->window()->activateWindow();
            QTest::mouseClick(paginas->tabBar(), Qt::LeftButton, {}, paginas->tabBar()->tabRect(i).center());
            QApplication::processEvents();
        }
    clicaEm(novo);
    // The search opens modally: the user's clicks in it come once it is shown, before any other
    // event of its own.
    bool escolheu = false;
    struct AoAbrir : QObject {
        std::function<void(QWidget *)> faz;
        bool eventFilter(QObject *o, QEvent *ev) override
        {
            if (ev->type() == QEvent::Show && o->objectName() == u"ConsultaKits" && o->isWidgetType()
                && static_cast<QWidget *>(o)->isWindow()) {
                auto *busca = static_cast<QWidget *>(o);
                QTimer::singleShot(0, busca, [this, busca] { faz(busca); });
            }
            return false;
        }
    } aoAbrir;
    aoAbrir.faz = [&](QWidget *busca) {
        auto *lista = busca->findChild<DBGrid *>(QStringLiteral("DBGrid1"));
        QPushButton *ok = nullptr;
        for (QPushButton *b : busca->findChildren<QPushButton *>())
            if (b->text() == u"&Ok")
                ok = b;
        if (!lista || !ok || !lista->datasetModel() || lista->datasetModel()->rowCount() == 0)
            return;
        const QModelIndex primeiro = lista->datasetModel()->index(0, 0);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(primeiro).center());
        QTest::mouseClick(ok, Qt::LeftButton);
        escolheu = true;
    };
    qApp->installEventFilter(&aoAbrir);
    if (QWidget *foco = QApplication::focusWidget())
        QTest::keyClick(foco, Qt::Key_F1);
    QApplication::processEvents();
    qApp->removeEventFilter(&aoAbrir);
    EXPECT_TRUE(escolheu) << "the kit search opened with no kit to pick";
    EXPECT_EQ(kits->datasetModel()->rowCount(), 1) << "the kit picked began no line";
    clicaEm(grava);
    EXPECT_EQ(p.prompter.texts(), QStringList()) << "the request's kit line";
    EXPECT_EQ(kits->datasetModel()->rowCount(), 1) << "the kit line was not saved";
    EXPECT_FALSE(kits->datasetModel()->fieldAt(0)->dataset()->isEditing()) << "the kit line was not saved";
    p.prompter.shown.clear();
    return true;
}

} // namespace mostradas

// Boxes a window shows only once the user has chosen what shows them, reached as the user
// reaches them: each of the window's further states (`passo` counts them) begun by the user's
// own steps; false when the window has no more. The state is swept, then left by
// `deixaComoUsuario`.
bool mostraComoUsuario(ProgramaCompleto &p, QWidget *tela, int passo)
{
    const QString classe = QString::fromLatin1(tela->metaObject()->className());
    if (passo > 0)
        return false;
    if (classe == u"TCad_SaidaWindow")
        return mostradas::saidaComParceiro(p, tela);
    if (classe == u"TCad_PedidoWindow")
        return mostradas::cotacaoParaCentroDeCusto(p, tela);
    if (classe == u"TCad_SolDevWindow")
        return mostradas::devolucaoComKit(p, tela);
    return false;
}

// A state begun by mostraComoUsuario left as the user leaves it: the record being included
// cancelled by the toolbar's "Cancelar".
void deixaComoUsuario(ProgramaCompleto &p, QWidget *tela)
{
    p.prompter.defaultAnswer = Prompter::mrYes;
    for (BarraCadastro *barra : tela->findChildren<BarraCadastro *>())
        if (QToolButton *cancelar = barra->botao(AcoesCadastro::Cancelar);
            barra->isVisible() && cancelar && cancelar->isVisible() && cancelar->isEnabled()) {
            QTest::mouseClick(cancelar, Qt::LeftButton);
            QApplication::processEvents();
        }
    p.prompter.defaultAnswer = Prompter::mrOk;
    p.prompter.shown.clear();
}

// The entries of the last year listed for export: the period's start typed, "Aplica Filtro"
// clicked, the first entry listed clicked as the user picks it, then the one to export.
bool listaEntradas(ProgramaCompleto &p, QWidget *tela)
{
    using namespace documentos;
    p.prompter.shown.clear();
    QDateEdit *de = nullptr;
    for (QDateEdit *d : tela->findChildren<QDateEdit *>())
        if (d->isVisible() && (!de || d->mapTo(tela, QPoint()).x() < de->mapTo(tela, QPoint()).x()))
            de = d;
    if (!de)
        return false;
    auto *texto = de->findChild<QLineEdit *>();
    de->window()->activateWindow();
    QTest::mouseClick(texto, Qt::LeftButton, {}, QPoint(8, texto->height() / 2));
    QTest::keyClicks(QApplication::focusWidget(), QDate::currentDate().addYears(-1).toString(QStringLiteral("dd/MM/yyyy")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(de->date(), QDate::currentDate().addYears(-1));
    for (QPushButton *b : tela->findChildren<QPushButton *>())
        if (b->text() == u"&Aplica Filtro" && b->isVisible()) {
            clicaEm(b);
            break;
        }
    if (auto *entradas = tela->findChild<DBGrid *>(QStringLiteral("DBGrid1")); entradas && entradas->datasetModel()) {
        EXPECT_GT(entradas->datasetModel()->rowCount(), 0) << "no entry listed for the last year";
        if (entradas->datasetModel()->rowCount() > 0) {
            QTest::mouseClick(entradas->viewport(), Qt::LeftButton, {},
                              entradas->visualRect(entradas->datasetModel()->index(0, 0)).center());
            QApplication::processEvents();
        }
    }
    escolheEntradaComParcelas(tela);
    EXPECT_EQ(p.prompter.texts(), QStringList());
    p.prompter.shown.clear();
    return true;
}

// A window whose grid shows what the user asks it to work out (the consumption of every cost
// centre over the period) given it as the user asks: false for a window of another kind.
bool preparaJanela(ProgramaCompleto &p, QWidget *tela)
{
    using namespace documentos;
    const QString classe = QString::fromLatin1(tela->metaObject()->className());
    if (classe == u"TImportaNotasEstoqueWindow")
        return listaEntradas(p, tela);
    if (classe != u"TCad_ConsumoWindow")
        return false;
    p.prompter.shown.clear();
    if (auto *todos = tela->findChild<QCheckBox *>(QStringLiteral("CheckBox2")); todos && !todos->isChecked())
        clicaEm(todos);
    p.prompter.answers = {Prompter::mrYes};
    if (auto *calcula = tela->findChild<QPushButton *>(QStringLiteral("btCalculo")))
        clicaEm(calcula);
    p.prompter.answers.clear();
    EXPECT_EQ(p.prompter.texts(), (QStringList{"Calcular Estoque", "Final de Calculo"})) << classe.toStdString();
    p.prompter.shown.clear();
    return true;
}

// The program's lookups, counted: a key that opens a search is the screen's answer to it.
class BuscasContadas : public LookupProvider {
public:
    explicit BuscasContadas(LookupProvider &base) : m_base(base) { LookupProvider::setCurrent(this); }
    ~BuscasContadas() override { LookupProvider::setCurrent(&m_base); }
    std::optional<QVariant> choose(QWidget *parent, const LookupRequest &request) override
    {
        ++vezes;
        return m_base.choose(parent, request);
    }
    std::optional<QVariantMap> describe(const LookupRequest &request, const QVariant &key) override
    {
        return m_base.describe(request, key);
    }
    int vezes = 0;

private:
    LookupProvider &m_base;
};

class Varredura {
public:
    explicit Varredura(ProgramaCompleto &p) : m_p(p), m_buscas(p.consultas) {}

    Cobertura varre(QWidget *tela)
    {
        Cobertura c;
        preparaComoUsuario(tela);
        for (QDateEdit *d : tela->findChildren<QDateEdit *>()) {
            if (!caixaDeData(d) || deDialogoFechado(tela, d))
                continue;
            EXPECT_TRUE(d->property("zelvaroCaixaData").toBool())
                << nome(tela) << " " << d->objectName().toStdString() << ": a date box the kit does not type into";
            Field *f = FieldBinder::boundField(d);
            m_motivo.clear();
            alcanca(tela, d, f ? f->dataset() : nullptr);
            const QString chave = chaveDe(d);
            if (ocultaPelaTela(tela, d)) {
                c.datas.marca(chave, Situacao::NaoMostrada);
                continue;
            }
            if (somenteLeitura(d, f)) {
                if (provaSomenteLeitura(tela, d, f, QStringLiteral("01/08/2026")))
                    c.datas.marca(chave, Situacao::SomenteLeitura);
                else
                    c.datas.marca(chave, Situacao::Fora, porque(tela, d));
            } else if (alcancavel(d) && digitaData(tela, d))
                c.datas.marca(chave, Situacao::Digitada);
            else
                c.datas.marca(chave, Situacao::Fora, porque(tela, d));
        }
        for (QLineEdit *e : tela->findChildren<QLineEdit *>()) {
            Field *f = FieldBinder::boundField(e);
            if (!tipoNumerico(f) || f->kind() != Field::Kind::Data || deDialogoFechado(tela, e))
                continue;
            m_motivo.clear();
            alcanca(tela, e, f->dataset());
            const QString chave = chaveDe(e);
            if (somenteLeitura(e, f)) {
                if (provaSomenteLeitura(tela, e, f, QStringLiteral("1.180")))
                    c.numeros.marca(chave, Situacao::SomenteLeitura);
                else
                    c.numeros.marca(chave, Situacao::Fora, porque(tela, e));
            } else if (alcancavel(e) && digitaNumero(tela, e))
                c.numeros.marca(chave, Situacao::Digitada);
            else
                c.numeros.marca(chave, Situacao::Fora, porque(tela, e));
        }
        for (QLineEdit *e : tela->findChildren<QLineEdit *>()) {
            if (FieldBinder::boundField(e) || !caixaDeNumeroAvulsa(e) || deDialogoFechado(tela, e))
                continue;
            EXPECT_TRUE(CaixaInteiro::eh(e)) << nome(tela) << " " << e->objectName().toStdString()
                                             << ": a number box the screen reads without the kit";
            if (!CaixaInteiro::eh(e))
                continue;
            m_motivo.clear();
            alcanca(tela, e, nullptr);
            const QString chave = chaveDe(e);
            if (e->isReadOnly()) {
                if (provaSomenteLeitura(tela, e, nullptr, QStringLiteral("1.180")))
                    c.avulsas.marca(chave, Situacao::SomenteLeitura);
                else
                    c.avulsas.marca(chave, Situacao::Fora, porque(tela, e));
            } else if (alcancavel(e) && digitaAvulsa(tela, e))
                c.avulsas.marca(chave, Situacao::Digitada);
            else
                c.avulsas.marca(chave, Situacao::Fora, porque(tela, e));
        }
        for (DBGrid *g : tela->findChildren<DBGrid *>()) {
            if (deDialogoFechado(tela, g))
                continue;
            DatasetModel *m = g->datasetModel();
            if (!m)
                continue;
            for (int i = 0; i < m->columnCount(); ++i) {
                Field *f = m->fieldAt(i);
                if (!tipoNumerico(f) || f->kind() != Field::Kind::Data || g->isColumnHidden(i))
                    continue;
                alcanca(tela, g, f->dataset());
                m_motivo.clear();
                m_linhaGuardada = false;
                const QString chave = chaveDe(g) + u'.' + f->fieldName();
                if (!g->isVisible()) {
                    c.colunas.marca(chave, Situacao::Fora, porque(tela, g));
                } else if (g->readOnly() || f->readOnly() || !g->isEnabled()) {
                    if (provaColunaSomenteLeitura(tela, g, i))
                        c.colunas.marca(chave, Situacao::SomenteLeitura);
                    else
                        c.colunas.marca(chave, Situacao::Fora, QStringLiteral("(não provada)"));
                } else if (mostradaSoParaLeitura(g, i)) {
                    if (provaColunaSomenteLeitura(tela, g, i))
                        c.colunas.marca(chave, Situacao::SomenteLeitura);
                    else
                        c.colunas.marca(chave, Situacao::Fora, QStringLiteral("(não provada)"));
                } else if (digitaColuna(tela, g, i))
                    c.colunas.marca(chave, Situacao::Digitada);
                else if (m_linhaGuardada)
                    c.colunas.marca(chave, Situacao::SomenteLeitura);
                // The row the user began shows the column only for reading.
                else if (mostradaSoParaLeitura(g, i) && provaColunaSomenteLeitura(tela, g, i))
                    c.colunas.marca(chave, Situacao::SomenteLeitura);
                else if (!m_motivo.isEmpty())
                    c.colunas.marca(chave, Situacao::Fora, m_motivo);
                else
                    c.colunas.marca(chave, Situacao::Fora,
                                    g->datasetModel()->rowCount() == 0 ? QStringLiteral("(sem linha)")
                                                                       : QStringLiteral("(célula não editável)"));
            }
        }
        devolve();
        return c;
    }

private:
    static std::string nome(const QWidget *tela) { return tela->metaObject()->className(); }
    // One box of a window, the same in each of its states; its name after the "|".
    static QString chaveDe(const QWidget *w)
    {
        return QString::number(quintptr(w), 16) + u'|' + nomeCaixa(w);
    }
    // Why the box could not be typed into.
    QString porque(const QWidget *tela, const QWidget *w) const
    {
        if (!w->isVisible()) {
            for (const QWidget *p = w; p && p != tela; p = p->parentWidget())
                if (p->isHidden())
                    return QStringLiteral("(oculta: %1)").arg(nomeCaixa(p));
            return QStringLiteral("(não mostrada)");
        }
        if (!w->isEnabled())
            return QStringLiteral("(desabilitada)");
        return m_motivo.isEmpty() ? QStringLiteral("(recusou o foco ou a edição)") : m_motivo;
    }
    static QString nomeCaixa(const QWidget *w)
    {
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    }

    // Read only by design: a box the screen shows but does not let be typed into (a total, a
    // computed value, a column the screen keeps), or a field of a read-only column.
    static bool somenteLeitura(const QWidget *w, const Field *f)
    {
        if (f && f->readOnly())
            return true;
        if (auto *e = qobject_cast<const QLineEdit *>(w))
            return e->isReadOnly();
        if (auto *d = qobject_cast<const QDateEdit *>(w))
            return d->isReadOnly();
        return false;
    }

    void clica(QWidget *w)
    {
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QApplication::processEvents();
    }

    // Brings the box to where the user types into it, as the user does: the tab pages holding it
    // clicked forward (the outermost first), then, while it is disabled, the toolbar's "Alterar"
    // clicked (the one of its record first), then the check box that enables it ticked. What was
    // changed is put back once the window is swept (devolve).
    void alcanca(QWidget *tela, QWidget *w, Dataset *ds)
    {
        std::vector<std::pair<QTabWidget *, int>> abas;
        for (QWidget *p = w; p && p != tela; p = p->parentWidget())
            if (auto *t = qobject_cast<QTabWidget *>(p))
                for (int i = 0; i < t->count(); ++i)
                    if (t->widget(i) == w || t->widget(i)->isAncestorOf(w))
                        abas.emplace_back(t, i);
        for (auto it = abas.rbegin(); it != abas.rend(); ++it) {
            QTabWidget *t = it->first;
            if (t->currentIndex() == it->second || !t->isTabEnabled(it->second) || !t->tabBar()->isVisible())
                continue;
            t->window()->activateWindow();
            QTest::mouseClick(t->tabBar(), Qt::LeftButton, {}, t->tabBar()->tabRect(it->second).center());
            QApplication::processEvents();
        }
        if (!w->isVisible() || w->isEnabled())
            return;
        std::vector<BarraCadastro *> barras;
        for (BarraCadastro *b : tela->findChildren<BarraCadastro *>())
            if (b->acoes() && b->acoes()->dataset() == ds)
                barras.insert(barras.begin(), b);
            else
                barras.push_back(b);
        for (BarraCadastro *b : barras) {
            QToolButton *alterar = b->botao(AcoesCadastro::Alterar);
            if (!b->isVisible() || !alterar || !alterar->isVisible() || !alterar->isEnabled())
                continue;
            limpa();
            QTest::mouseClick(alterar, Qt::LeftButton);
            QApplication::processEvents();
            if (b->acoes() && b->acoes()->dataset() && b->acoes()->dataset()->isEditing())
                m_alteradas.push_back(b);
            limpa();
            if (w->isEnabled())
                return;
        }
        for (QCheckBox *cb : tela->findChildren<QCheckBox *>()) {
            if (!cb->isVisible() || !cb->isEnabled() || cb->isChecked())
                continue;
            limpa();
            clica(cb);
            if (w->isEnabled()) {
                m_marcadas.push_back(cb);
                limpa();
                return;
            }
            if (cb->isChecked())
                clica(cb);
            limpa();
        }
    }

    // The window as it was before the sweep reached its boxes: check boxes unticked, the
    // records "Alterar" began cancelled.
    void devolve()
    {
        for (auto it = m_marcadas.rbegin(); it != m_marcadas.rend(); ++it)
            if (*it && (*it)->isVisible() && (*it)->isEnabled() && (*it)->isChecked())
                clica(*it);
        m_marcadas.clear();
        m_p.prompter.defaultAnswer = Prompter::mrYes;
        for (BarraCadastro *b : m_alteradas)
            if (b) {
                QToolButton *cancelar = b->botao(AcoesCadastro::Cancelar);
                if (cancelar && cancelar->isVisible() && cancelar->isEnabled())
                    QTest::mouseClick(cancelar, Qt::LeftButton);
                QApplication::processEvents();
            }
        m_p.prompter.defaultAnswer = Prompter::mrOk;
        m_alteradas.clear();
        limpa();
    }

    // Keys sent to a read-only box change neither its text nor its field; false when the box
    // is not shown at all.
    bool provaSomenteLeitura(QWidget *tela, QWidget *w, Field *f, const QString &texto)
    {
        if (!w->isVisible())
            return false;
        SCOPED_TRACE(nome(tela) + " " + w->objectName().toStdString() + " (read only)");
        auto textoDe = [w] {
            if (auto *e = qobject_cast<QLineEdit *>(w))
                return e->text();
            if (auto *d = qobject_cast<QDateEdit *>(w))
                return d->text();
            return QString();
        };
        QWidget *alvo = w;
        if (auto *d = qobject_cast<QDateEdit *>(w))
            alvo = d->findChild<QLineEdit *>();
        const QString antes = textoDe();
        const QVariant valorAntes = f ? f->value() : QVariant();
        const Dataset::State estado = f ? f->dataset()->state() : Dataset::State::Browse;
        w->window()->activateWindow();
        QTest::mouseClick(alvo, Qt::LeftButton);
        QTest::keyClick(alvo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(alvo, texto);
        QTest::keyClick(alvo, Qt::Key_Tab);
        QApplication::processEvents();
        // A box the user left shows its field formatted, though it showed it plain in his hands.
        EXPECT_TRUE(textoDe() == antes || (f && qobject_cast<QLineEdit *>(w) && textoDe() == f->displayText()))
            << "a read-only box took keys: " << textoDe().toStdString();
        if (f) {
            EXPECT_EQ(f->value(), valorAntes) << "a read-only box wrote its field";
            EXPECT_EQ(f->dataset()->state(), estado);
        }
        limpa();
        return true;
    }

    // The same in a grid's read-only column: a click on its first cell (or on the empty grid),
    // keys, Return; no editor opens and no value changes.
    bool provaColunaSomenteLeitura(QWidget *tela, DBGrid *g, int coluna)
    {
        DatasetModel *m = g->datasetModel();
        Field *f = m->fieldAt(coluna);
        SCOPED_TRACE(nome(tela) + " " + g->objectName().toStdString() + " " + f->fieldName().toStdString()
                     + " (read only)");
        Dataset *ds = f->dataset();
        const Dataset::State estado = ds->state();
        const QVariant antes = f->value();
        const int linhas = m->rowCount();
        g->window()->activateWindow();
        if (linhas > 0) {
            g->scrollTo(m->index(0, coluna));
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(m->index(0, coluna)).center());
        } else {
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->viewport()->rect().center());
        }
        QApplication::processEvents();
        // Typed characters may move a list to the row they begin (its search): what is proved
        // is that no editor opens and the cell keeps its value while the record is the same.
        const QModelIndex celula = g->currentIndex();
        const QVariant depoisDoClique = celula.isValid() ? m->data(celula, Qt::EditRole) : QVariant();
        const QVariant valorDoCampo = f->value();
        QTest::keyClicks(g->viewport(), QStringLiteral("1.180"));
        QApplication::processEvents();
        EXPECT_EQ(g->indexWidget(g->currentIndex()), nullptr) << "an editor opened on a read-only column";
        // Seen before Escape, which may undo a line being typed and show another record.
        if (g->currentIndex() == celula && ds->state() == estado) {
            EXPECT_EQ(celula.isValid() ? m->data(celula, Qt::EditRole) : QVariant(), depoisDoClique)
                << "a read-only column took the keys";
            EXPECT_EQ(f->value(), valorDoCampo) << "a read-only column wrote its field";
        }
        QTest::keyClick(g, Qt::Key_Escape);
        QApplication::processEvents();
        if (estado == Dataset::State::Browse) {
            EXPECT_EQ(ds->state(), Dataset::State::Browse) << "keys on a read-only column began an edit";
        }
        desfaz(ds, estado);
        (void)antes;
        limpa();
        return true;
    }

    // A column the grid shows only for reading on the row the user sees (a computed value, a
    // line of a closed document): its cell opens no editor.
    static bool mostradaSoParaLeitura(DBGrid *g, int coluna)
    {
        DatasetModel *m = g->datasetModel();
        if (m->rowCount() == 0)
            return false;
        const QModelIndex i = m->index(0, coluna);
        if (!(m->flags(i) & Qt::ItemIsEditable))
            return true;
        QStyleOptionViewItem opcao;
        std::unique_ptr<QWidget> editor(g->itemDelegateForIndex(i)->createEditor(g->viewport(), opcao, i));
        return !editor;
    }

    // The last column typed into was on a line its screen keeps from being changed.
    bool m_linhaGuardada = false;
    std::vector<QPointer<BarraCadastro>> m_alteradas;
    std::vector<QPointer<QCheckBox>> m_marcadas;


    void tecla(Qt::Key k)
    {
        if (QWidget *w = QApplication::focusWidget())
            QTest::keyClick(w, k);
        QApplication::processEvents();
    }
    // Each character goes where the keyboard is, as typing does: a grid's first opens its cell.
    void digita(const QString &t)
    {
        for (QChar c : t)
            if (QWidget *w = QApplication::focusWidget())
                QTest::keyClick(w, c.toLatin1());
        QApplication::processEvents();
    }
    // Undoes the edit the typing began; a record being included stays, for the next box.
    static void desfaz(Dataset *ds, Dataset::State antes)
    {
        if (ds && ds->isEditing() && antes == Dataset::State::Browse)
            ::protege([ds] { ds->cancel(); });
        QApplication::processEvents();
    }
    // What the user was told: boxes shown and errors that reached the program's error path.
    QStringList mensagens() const { return m_p.prompter.texts() + m_p.erros; }
    void limpa()
    {
        m_p.prompter.shown.clear();
        m_p.erros.clear();
    }
    QString recusa() const { return mensagens().value(0); }
    // The user was told once, in Portuguese, that the text typed is no value for the box (a code
    // box may also say that the code is not registered).
    bool recusou(const QString &texto) const
    {
        int vezes = 0;
        for (const QString &m : mensagens())
            if (m.startsWith(QStringLiteral("'%1' não é um valor").arg(texto)))
                ++vezes;
        return vezes == 1;
    }
    // A record the screen keeps from being edited (a closed document, a locked entry): its
    // refusal is of the edit, not of the value typed, and the box is not one the user can type into.
    bool recusadoPelaTela(const Dataset *ds) const
    {
        return !mensagens().isEmpty() && !recusa().startsWith(u'\'') && ds && !ds->isEditing();
    }

    // Clicked on its year, the box refuses 31/02/2026 and keeps its text; clicked on its month,
    // it takes 01/08/2026 unless the screen's own rule refuses that date. False when the box
    // cannot be reached.
    bool digitaData(QWidget *tela, QDateEdit *d)
    {
        auto *texto = d->findChild<QLineEdit *>();
        ativaELeEspera(d);
        QTest::mouseClick(texto, Qt::LeftButton, {}, QPoint(texto->width() - 12, texto->height() / 2));
        QApplication::processEvents();
        if (QApplication::focusWidget() != d)
            return false;
        SCOPED_TRACE(nome(tela) + " " + d->objectName().toStdString());
        Field *f = FieldBinder::boundField(d);
        const Dataset::State estado = f ? f->dataset()->state() : Dataset::State::Browse;
        const QString antes = d->text();
        const QVariant valorAntes = f ? f->value() : QVariant();
        limpa();
        digita(QStringLiteral("31/02/2026"));
        tecla(Qt::Key_Tab);
        EXPECT_EQ(mensagens(), QStringList{"'31/02/2026' não é um valor de data e hora válido"});
        EXPECT_EQ(d->text(), antes) << "the box as it was";
        if (f) {
            EXPECT_EQ(f->value(), valorAntes) << "nothing written";
        }
        limpa();
        if (QApplication::focusWidget() != d)
            QTest::mouseClick(texto, Qt::LeftButton, {}, QPoint(texto->width() / 2, texto->height() / 2));
        QApplication::processEvents();
        if (QApplication::focusWidget() == d) {
            digita(QStringLiteral("01/08/2026"));
            tecla(Qt::Key_Tab);
            if (mensagens().isEmpty()) {
                EXPECT_EQ(d->date(), QDate(2026, 8, 1));
                if (f) {
                    EXPECT_EQ(f->asDate(), QDate(2026, 8, 1));
                }
            }
        }
        desfaz(f ? f->dataset() : nullptr, estado);
        return true;
    }

    // Types `texto` over the box's text and leaves it; true when the screen let it be typed.
    bool digitaNaCaixa(QLineEdit *e, const QString &texto)
    {
        if (QApplication::focusWidget() != e) {
            QTest::mouseClick(e, Qt::LeftButton);
            QApplication::processEvents();
        }
        if (QApplication::focusWidget() != e) {
            m_motivo = QApplication::focusWidget()
                           ? QStringLiteral("(o foco ficou em %1)").arg(nomeCaixa(QApplication::focusWidget()))
                           : QStringLiteral("(não tomou o foco)");
            return false;
        }
        limpa();
        m_janelasAbertas.limpa();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        digita(texto);
        // The edit itself refused by the screen (a closed document, a locked record).
        if (!mensagens().isEmpty() || e->text() != texto) {
            m_motivo = QStringLiteral("(digitado \"%1\", a caixa mostrou \"%2\"%3)")
                           .arg(texto, e->text(), mensagens().isEmpty() ? QString() : QStringLiteral(": ") + mensagens().join(u'|'));
            return false;
        }
        const Field *f = FieldBinder::boundField(e);
        m_antesDeSair = f ? f->value() : QVariant();
        tecla(Qt::Key_Tab);
        return true;
    }
    // Why the last box could not be typed into, for the report.
    QString m_motivo;
    // The field's value as the typed box was left: in a table with no record, the defaults of
    // the record the first key began.
    QVariant m_antesDeSair;

    // "abc" and a value past the column refused in Portuguese with nothing written; "1,5" one
    // and a half where the field has decimals (refused where it has none); "1.180" a thousand
    // one hundred and eighty; each unless the screen's own rule refuses the value or the edit.
    bool digitaNumero(QWidget *tela, QLineEdit *e)
    {
        e->window()->activateWindow();
        SCOPED_TRACE(nome(tela) + " " + e->objectName().toStdString());
        Field *f = FieldBinder::boundField(e);
        Dataset *ds = f->dataset();
        const Dataset::State estado = ds->state();
        const QString textoAntes = ValorDigitado::texto(*f);
        bool digitado = false;
        for (const QString &errado : {QStringLiteral("abc"), alemDaFaixa(f)}) {
            const bool comecaRegistro = !ds->isEditing() && ds->isEmpty();
            QVariant antes = f->value();
            if (!digitaNaCaixa(e, errado)) {
                if (letrasAbriramBusca(e, f, errado, antes))
                    continue;
                break;
            }
            if (recusadoPelaTela(ds))
                break;
            EXPECT_TRUE(recusou(errado)) << mensagens().join(u'|').toStdString();
            if (mensagens().isEmpty())
                break;
            if (comecaRegistro)
                antes = m_antesDeSair;
            EXPECT_EQ(f->value(), antes) << "nothing written";
            digitado = true;
            limpa();
            QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
            if (textoAntes.isEmpty())
                tecla(Qt::Key_Delete);
            else
                digita(textoAntes);
            tecla(Qt::Key_Tab);
        }
        if (digitado && digitaNaCaixa(e, QStringLiteral("1,5"))) {
            if (!comDecimais(f)) {
                EXPECT_TRUE(mensagens().contains(QStringLiteral("'1,5' não é um valor inteiro válido")))
                    << mensagens().join(u'|').toStdString();
            } else if (mensagens().isEmpty() && !f->isNull()) {
                EXPECT_EQ(f->asDecimal(), Decimal::parse(u"1.5").value()) << "\"1,5\" is one and a half";
            }
        }
        if (digitado && digitaNaCaixa(e, QStringLiteral("1.180")) && mensagens().isEmpty() && !f->isNull()) {
            EXPECT_EQ(f->asDecimal(), Decimal(1180)) << "\"1.180\" is a thousand one hundred and eighty";
        }
        // A record being included keeps what the user typed before: the box's text put back,
        // so that a code box left with a code no record has does not hold the keyboard.
        if (digitado && estado == Dataset::State::Insert && ds->isEditing() && e->text() != textoAntes) {
            if (QApplication::focusWidget() != e)
                clica(e);
            limpa();
            QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
            if (textoAntes.isEmpty())
                tecla(Qt::Key_Delete);
            else
                digita(textoAntes);
            tecla(Qt::Key_Tab);
            limpa();
        }
        desfaz(ds, estado);
        return digitado;
    }

    // A box of a filter, no field bound to it, is a number box when it is made one by the kit or
    // keeps its text to digits by a validator of its own.
    static bool caixaDeNumeroAvulsa(const QLineEdit *e)
    {
        return CaixaInteiro::eh(e) || qobject_cast<const QIntValidator *>(e->validator())
               || qobject_cast<const QDoubleValidator *>(e->validator());
    }

    // The same in a box no field is bound to: refused as a bound box refuses, the box back to
    // its text; "1.180" read as 1180 by what the screen reads it with.
    bool digitaAvulsa(QWidget *tela, QLineEdit *e)
    {
        e->window()->activateWindow();
        SCOPED_TRACE(nome(tela) + " " + e->objectName().toStdString());
        const QString antes = e->text();
        const QString alem = QString::number(e->property("zelvaroMaximo").toLongLong()) + u'0';
        bool digitado = false;
        for (const QString &errado : {QStringLiteral("abc"), alem, QStringLiteral("1,5")}) {
            if (!digitaNaCaixa(e, errado))
                return false;
            EXPECT_TRUE(recusou(errado)) << mensagens().join(u'|').toStdString();
            EXPECT_EQ(e->text(), antes) << "the box as it was";
            digitado = true;
        }
        EXPECT_TRUE(mensagens().contains(QStringLiteral("'1,5' não é um valor inteiro válido")))
            << mensagens().join(u'|').toStdString();
        if (digitado && digitaNaCaixa(e, QStringLiteral("1.180"))) {
            EXPECT_EQ(mensagens(), QStringList());
            EXPECT_EQ(CaixaInteiro::valor(e), std::optional<qint64>(1180)) << "\"1.180\" is a thousand one hundred and eighty";
        }
        limpa();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        if (antes.isEmpty())
            tecla(Qt::Key_Delete);
        else
            digita(antes);
        tecla(Qt::Key_Tab);
        limpa();
        return digitado;
    }

    // The same in a grid's numeric column, typed into the first row's cell as the user does: a
    // click on the cell, the keys, Tab.
    bool digitaColuna(QWidget *tela, DBGrid *g, int coluna)
    {
        DatasetModel *m = g->datasetModel();
        Field *f = m->fieldAt(coluna);
        // A grid with no rows gets one as the user begins it: Insert in the grid, or the
        // window's button for a new item.
        auto garanteLinha = [&] {
            if (m->rowCount() > 0)
                return;
            g->window()->activateWindow();
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->viewport()->rect().center());
            QApplication::processEvents();
            QTest::keyClick(g, Qt::Key_Insert);
            QApplication::processEvents();
            // Asked whether the document may be changed (another user's), the user says yes.
            if (m->rowCount() == 0 && !m_p.prompter.shown.empty() && (m_p.prompter.shown.back().buttons & Prompter::Yes)) {
                limpa();
                m_p.prompter.answers = {Prompter::mrYes, Prompter::mrYes};
                g->setFocus();
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->viewport()->rect().center());
                QApplication::processEvents();
                QTest::keyClick(g, Qt::Key_Insert);
                QApplication::processEvents();
                m_p.prompter.answers.clear();
            }
            if (m->rowCount() == 0)
                for (QPushButton *b : tela->findChildren<QPushButton *>(QStringLiteral("BotaoNovoItem")))
                    if (b->isVisible() && b->isEnabled() && m->rowCount() == 0)
                        QTest::mouseClick(b, Qt::LeftButton);
            QApplication::processEvents();
            // A grid whose lines begin as their code is typed (kits read or typed by number).
            if (m->rowCount() == 0 && mensagens().isEmpty()) {
                g->setFocus();
                QTest::keyClick(g, Qt::Key_1);
                QApplication::processEvents();
                if (QWidget *editor = g->indexWidget(g->currentIndex()))
                    QTest::keyClick(editor, Qt::Key_Return);
                QApplication::processEvents();
            }
            if (m->rowCount() == 0 && !mensagens().isEmpty())
                m_motivo = QStringLiteral("(sem linha: %1)").arg(mensagens().join(u'|'));
            limpa();
        };
        garanteLinha();
        if (m->rowCount() == 0 || !(m->flags(m->index(0, coluna)) & Qt::ItemIsEditable))
            return false;
        SCOPED_TRACE(nome(tela) + " " + g->objectName().toStdString() + " " + f->fieldName().toStdString());
        Dataset *ds = f->dataset();
        const Dataset::State estado = ds->state();
        QVariant antes;
        bool buscou = false;
        // The screen asked whether the record may be changed (another user's request): the
        // user says yes, and types.
        bool deixaAlterar = false;
        QString pergunta;
        auto perguntouSeAltera = [&] {
            if (deixaAlterar || m_p.prompter.shown.empty() || !(m_p.prompter.shown.front().buttons & Prompter::Yes)
                || ds->isEditing())
                return false;
            pergunta = m_p.prompter.shown.front().text;
            return true;
        };
        // The cell clicked (the record it shows becomes the current one), the keys, Return: the
        // cell given up and the record left typed.
        auto digitaNaCelula = [&](const QString &texto) {
            garanteLinha();
            if (m->rowCount() == 0)
                return false;
            g->window()->activateWindow();
            g->scrollTo(m->index(0, coluna));
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(m->index(0, coluna)).center());
            QApplication::processEvents();
            if (g->currentIndex() != m->index(0, coluna) || !QApplication::focusWidget()
                || (!g->isAncestorOf(QApplication::focusWidget()) && QApplication::focusWidget() != g)) {
                m_motivo = QStringLiteral("(célula não editável: o foco ficou em %1)")
                               .arg(QApplication::focusWidget() ? nomeCaixa(QApplication::focusWidget()) : QString());
                return false;
            }
            antes = f->value();
            limpa();
            const int buscas = m_buscas.vezes;
            if (deixaAlterar)
                m_p.prompter.answers = {Prompter::mrYes};
            digita(texto);
            m_p.prompter.answers.clear();
            // The question answered is no word about the value typed.
            std::erase_if(m_p.prompter.shown, [&](const ScriptedPrompter::Box &b) { return deixaAlterar && b.text == pergunta; });
            buscou = m_buscas.vezes > buscas;
            QWidget *editor = g->indexWidget(g->currentIndex());
            if (!mensagens().isEmpty() || !editor) {
                m_motivo = editor ? QStringLiteral("(célula não editável: %1)").arg(mensagens().join(u'|'))
                                 : QStringLiteral("(célula não editável: as teclas não abriram a célula)");
                return false;
            }
            tecla(Qt::Key_Return);
            if (recusadoPelaTela(ds)) {
                m_motivo = QStringLiteral("(célula não editável: %1)").arg(mensagens().join(u'|'));
                return false;
            }
            return true;
        };
        bool digitado = false;
        for (const QString &errado : {QStringLiteral("abc"), alemDaFaixa(f)}) {
            bool celula = digitaNaCelula(errado);
            if (!celula && perguntouSeAltera()) {
                deixaAlterar = true;
                tecla(Qt::Key_Escape);
                desfaz(ds, estado);
                celula = digitaNaCelula(errado);
            }
            // Letters in a code column search its register by name (the search the user then
            // cancels): the column is typed into with digits.
            if (!celula && buscou && errado == u"abc" && !g->indexWidget(g->currentIndex())) {
                tecla(Qt::Key_Escape);
                desfaz(ds, estado);
                continue;
            }
            if (!celula) {
                // A line the screen keeps from being changed (a closed or posted document):
                // the keys refused with its word, nothing written and no edit left begun.
                if (!digitado && recusadoPelaTela(ds)) {
                    EXPECT_EQ(f->value(), antes) << "a refused edit wrote the field";
                    tecla(Qt::Key_Escape);
                    desfaz(ds, estado);
                    EXPECT_FALSE(ds->isEditing() && estado == Dataset::State::Browse)
                        << "a refused edit left the record in edit";
                    m_linhaGuardada = true;
                }
                break;
            }
            EXPECT_TRUE(recusou(errado)) << mensagens().join(u'|').toStdString();
            if (mensagens().isEmpty())
                break;
            EXPECT_EQ(f->value(), antes) << "nothing written";
            digitado = true;
            tecla(Qt::Key_Escape);
            desfaz(ds, estado);
        }
        if (digitado && digitaNaCelula(QStringLiteral("1,5"))) {
            if (!comDecimais(f)) {
                EXPECT_TRUE(mensagens().contains(QStringLiteral("'1,5' não é um valor inteiro válido")))
                    << mensagens().join(u'|').toStdString();
            } else if (mensagens().isEmpty() && !f->isNull()) {
                EXPECT_EQ(f->asDecimal(), Decimal::parse(u"1.5").value()) << "\"1,5\" is one and a half";
            }
            tecla(Qt::Key_Escape);
            desfaz(ds, estado);
        }
        if (digitado && digitaNaCelula(QStringLiteral("1.180"))) {
            if (mensagens().isEmpty() && !f->isNull()) {
                EXPECT_EQ(f->asDecimal(), Decimal(1180)) << "\"1.180\" is a thousand one hundred and eighty";
            }
            tecla(Qt::Key_Escape);
            desfaz(ds, estado);
        }
        return digitado;
    }

    // ---- the window's own rules, and what the user does before typing

    // A date box the window hides in its present state by its own rule: a report filter whose
    // report asks for no period (or picks it another way, a year) shows no dates. What is
    // asked is the filter's logic, not whether the box happens to be hidden.
    static bool ocultaPelaTela(QWidget *tela, const QWidget *w)
    {
        auto *filtro = qobject_cast<FiltroRelatorioDialog *>(tela);
        if (!filtro || (w->objectName() != u"w_Data1" && w->objectName() != u"w_Data2"))
            return false;
        const FiltroRelatorio &l = filtro->logica();
        return !l.w_DatasVisivel || !l.w_DatasEditVisiveis;
    }

    // What the user types first where the window keeps the focus in a box until it names a
    // record: the balance chart's product code ("0" names none, and the focus stays there).
    void preparaComoUsuario(QWidget *tela)
    {
        static const struct {
            const char *janela;
            const char *caixa;
            const char *texto;
        } primeiro[] = {{"TGraficodeSaldos", "Codigo", "1"}};
        for (const auto &p : primeiro) {
            if (tela->objectName() != QLatin1String(p.janela))
                continue;
            auto *e = tela->findChild<QLineEdit *>(QLatin1String(p.caixa));
            if (!e || !e->isVisible())
                continue;
            ativaELeEspera(e);
            QTest::mouseClick(e, Qt::LeftButton);
            QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(e, QLatin1String(p.texto));
            QTest::keyClick(e, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(mensagens(), QStringList()) << p.janela << " " << p.caixa << ": the record typed is not found";
            limpa();
        }
    }

    // The window brought to the front and laid out as it is shown: a user's click comes after
    // the boxes its activation shows have taken their places.
    static void ativaELeEspera(QWidget *w)
    {
        w->window()->activateWindow();
        QApplication::processEvents();
    }

    // The windows a box opens while it is typed into (a search it opens on a letter).
    class JanelasAbertas : public QObject {
    public:
        JanelasAbertas() { qApp->installEventFilter(this); }
        void limpa() { classes.clear(); }
        QStringList classes;

    protected:
        bool eventFilter(QObject *o, QEvent *ev) override
        {
            if (ev->type() == QEvent::Show && o->isWidgetType()) {
                auto *w = static_cast<QWidget *>(o);
                if (w->isWindow() && w->isModal())
                    classes << QString::fromLatin1(w->metaObject()->className());
            }
            return false;
        }
    };
    JanelasAbertas m_janelasAbertas;

    // A code box whose letters open its search (the user's professional: a letter opens the list
    // of professionals) takes no letters to refuse: the search opened for them, nothing was
    // written and the box kept its text, so the box is proved on what else it is typed.
    bool letrasAbriramBusca(QLineEdit *e, const Field *f, const QString &digitado, const QVariant &antes)
    {
        if (!digitado.at(0).isLetter() || m_janelasAbertas.classes.isEmpty() || !mensagens().isEmpty())
            return false;
        SCOPED_TRACE(e->objectName().toStdString() + " (letters open its search)");
        EXPECT_EQ(f->value(), antes) << "a letter that opens the search wrote the field";
        // the search closed, the user is back in the window
        ativaELeEspera(e);
        limpa();
        return true;
    }

    ProgramaCompleto &m_p;
    BuscasContadas m_buscas;
};

TEST(ValoresDigitadosNasTelas, EveryNumberAndDateBoxOfEveryWindowTakesTypedValuesOneWay)
{
    ProgramaCompleto p;
    ASSERT_TRUE(p.pronto);
    Varredura varredura(p);
    Cobertura total;
    int janelas = 0;
    // The window's boxes over the states it was swept in; joined into `total` as the next opens.
    Cobertura daJanela;
    auto parte = [](const Contagem &k) {
        return QStringLiteral("%1 (digitad. %2, só leitura %3, não mostr. %4, fora %5)")
            .arg(int(k.caixas.size()), 3)
            .arg(k.conta(Situacao::Digitada), 3)
            .arg(k.conta(Situacao::SomenteLeitura), 3)
            .arg(k.conta(Situacao::NaoMostrada), 3)
            .arg(k.conta(Situacao::Fora), 3);
    };
    auto imprime = [&](const QString &caption, const char *classe, const char *estado, const Cobertura &c) {
        std::printf("%-40s %-32s %-9s números %s  datas %s  colunas %s  filtros %s\n",
                    QString(caption).remove(u'&').toUtf8().constData(), classe, estado, parte(c.numeros).toUtf8().constData(),
                    parte(c.datas).toUtf8().constData(), parte(c.colunas).toUtf8().constData(),
                    parte(c.avulsas).toUtf8().constData());
    };
    auto fechaJanela = [&](const QString &caption) {
        if (daJanela.numeros.caixas.empty() && daJanela.datas.caixas.empty() && daJanela.colunas.caixas.empty()
            && daJanela.avulsas.caixas.empty())
            return;
        imprime(caption, "", "janela", daJanela);
        const QStringList fora =
            daJanela.numeros.fora() + daJanela.datas.fora() + daJanela.colunas.fora() + daJanela.avulsas.fora();
        if (!fora.isEmpty())
            std::printf("    fora do alcance: %s\n", fora.join(QStringLiteral(", ")).toUtf8().constData());
        // Every box is reached by a user's steps: one out of reach is a window that lost a box
        // or a state the sweep no longer brings it to.
        const QString janela = QString(caption).remove(u'&');
        for (const QString &caixa : fora)
            ADD_FAILURE() << (janela + QStringLiteral(": a box the sweep does not reach: ") + caixa).toStdString();
        total.junta(daJanela, QString(caption).remove(u'&') + u'/');
        daJanela = Cobertura();
    };
    auto soma = [&](QWidget *tela, const QString &caption) {
        const Cobertura c = varredura.varre(tela);
        imprime(caption, tela->metaObject()->className(), "aberta", c);
        daJanela.junta(c);
        ++janelas;
    };
    // A register or document is swept again as the user begins a new one: its toolbar's
    // "Incluir" clicked, the boxes typed into, then "Cancelar".
    auto somaIncluindo = [&](QWidget *tela, const QString &caption) {
        for (BarraCadastro *barra : tela->findChildren<BarraCadastro *>()) {
            QToolButton *incluir = barra->botao(AcoesCadastro::Incluir);
            if (!barra->isVisible() || !incluir || !incluir->isVisible() || !incluir->isEnabled())
                continue;
            QTest::mouseClick(incluir, Qt::LeftButton);
            QApplication::processEvents();
            if (!barra->acoes() || !barra->acoes()->dataset() || !(barra->acoes()->dataset()->state() == Dataset::State::Insert))
                continue;
            comecaDocumento(p, tela);
            const Cobertura c = varredura.varre(tela);
            imprime(caption, tela->metaObject()->className(), "incluindo", c);
            daJanela.junta(c);
            if (abreDocumento(p, tela, barra)) {
                const Cobertura aberto = varredura.varre(tela);
                imprime(caption, tela->metaObject()->className(), "em aberto", aberto);
                daJanela.junta(aberto);
            }
            p.prompter.defaultAnswer = Prompter::mrYes;
            if (QToolButton *cancelar = barra->botao(AcoesCadastro::Cancelar); cancelar && cancelar->isEnabled())
                QTest::mouseClick(cancelar, Qt::LeftButton);
            QApplication::processEvents();
            p.prompter.defaultAnswer = Prompter::mrOk;
        }
    };
    // A modal window the menu opens (a report's filter) is swept while it is open, then closed;
    // any other modal window (a lookup or a message a screen opens as it is typed into) is
    // closed at once, so that the sweep goes on.
    p.fechaModais.stop();
    QString captionAtual;
    bool abrindo = false;
    bool modalVarrido = false;
    QPointer<QWidget> varrendo;
    auto fecha = [](QWidget *m) {
        if (auto *d = qobject_cast<QDialog *>(m))
            d->reject();
        else
            m->close();
    };
    QTimer modais;
    QObject::connect(&modais, &QTimer::timeout, [&] {
        QWidget *m = QApplication::activeModalWidget();
        if (!m || !abrindo || modalVarrido)
            return;
        modalVarrido = true;
        varrendo = m;
        soma(m, captionAtual);
        somaIncluindo(m, captionAtual);
        varrendo = nullptr;
        fecha(m);
    });
    QTimer outros;
    QObject::connect(&outros, &QTimer::timeout, [&] {
        QWidget *m = QApplication::activeModalWidget();
        if (m && m != varrendo && !(abrindo && !modalVarrido))
            fecha(m);
    });
    modais.start(20);
    outros.start(20);
    for (const MenuPrincipal::Item &item : MenuPrincipal::itens()) {
        if (item.tela.isEmpty() || item.especial == MenuPrincipal::Especial::Sobre)
            continue;
        SCOPED_TRACE(item.caption.toStdString());
        captionAtual = item.caption;
        modalVarrido = false;
        std::set<QWidget *> antes;
        for (QMdiSubWindow *s : p.janela->areaTelas()->subWindowList())
            antes.insert(s->widget());
        for (QWidget *w : QApplication::topLevelWidgets())
            antes.insert(w);
        p.erros.clear();
        abrindo = true;
        p.janela->menu()->executa(item);
        QApplication::processEvents();
        abrindo = false;
        std::vector<QWidget *> novas;
        for (QMdiSubWindow *s : p.janela->areaTelas()->subWindowList())
            if (!antes.count(s->widget()) && s->widget())
                novas.push_back(s->widget());
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!antes.count(w) && w->isVisible() && !qobject_cast<QMdiSubWindow *>(w))
                novas.push_back(w);
        EXPECT_EQ(p.erros, QStringList());
        EXPECT_TRUE(!novas.empty() || modalVarrido) << "the window did not open";
        for (QWidget *tela : novas) {
            p.prompter.shown.clear();
            soma(tela, item.caption);
            somaIncluindo(tela, item.caption);
            if (preparaJanela(p, tela)) {
                const Cobertura c = varredura.varre(tela);
                imprime(item.caption, tela->metaObject()->className(), "preparada", c);
                daJanela.junta(c);
            }
            for (int passo = 0; mostraComoUsuario(p, tela, passo); ++passo) {
                const Cobertura c = varredura.varre(tela);
                imprime(item.caption, tela->metaObject()->className(), "mostrada", c);
                daJanela.junta(c);
                deixaComoUsuario(p, tela);
            }
        }
        fechaJanela(item.caption);
        // One window at a time: each is closed before the next opens.
        for (QMdiSubWindow *s : p.janela->areaTelas()->subWindowList())
            if (!antes.count(s->widget())) {
                p.prompter.defaultAnswer = Prompter::mrNo;
                s->close();
            }
        for (QWidget *w : novas)
            if (w->isWindow())
                w->close();
        QApplication::processEvents();
    }
    std::printf("janelas %d\n", janelas);
    std::printf("números            %s\n", parte(total.numeros).toUtf8().constData());
    std::printf("datas              %s\n", parte(total.datas).toUtf8().constData());
    std::printf("colunas numéricas  %s\n", parte(total.colunas).toUtf8().constData());
    std::printf("números de filtros %s\n", parte(total.avulsas).toUtf8().constData());
    EXPECT_GT(janelas, 80);
    EXPECT_GT(total.datas.conta(Situacao::Digitada), 20);
    EXPECT_GT(total.numeros.conta(Situacao::Digitada), 10);
}

} // namespace
