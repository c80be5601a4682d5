// A right given in the rights editor's tree, as the administrator gives it (Utilitários >
// Controle de Acesso, page "Árvore", a click on the item, "Colocar Acesso"), opens that item's
// screen for the user, from the menu, past the screen's own check, and nothing else: one name
// per program, shared by the menu, the tree, the program list and the screen.

#include "ProgramaCompleto.h"

#include "core/VerificaAcesso.h"
#include "data/Query.h"
#include "shell/MenuPrincipalWindow.h"
#include "shell/TControleAcessoWindow.h"
#include "support/ComandosSql.h"
#include "ui/MenuPrincipal.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

namespace {

using Item = MenuPrincipal::Item;

QString chave(const Item &i)
{
    return QStringLiteral("%1,%2,%3").arg(i.horizontal).arg(i.vertical).arg(i.submenu);
}

// The action and the menus above it, all enabled and visible.
bool liberado(MenuPrincipalWindow &menu, const Item &i)
{
    for (QAction *a : {menu.acao(i.horizontal), menu.acao(i.horizontal, i.vertical),
                       i.submenu < 0 ? nullptr : menu.acao(i.horizontal, i.vertical, i.submenu)}) {
        if (a && (!a->isEnabled() || !a->isVisible()))
            return false;
    }
    return true;
}

bool abreAlgo(const Item &i)
{
    return !i.principal() && !i.separador() && !MenuPrincipal::temSubitens(i)
           && (!i.tela.isEmpty() || i.especial == MenuPrincipal::Especial::LoteValidade);
}

// The items a user reaches in his menu now.
std::set<QString> liberados(MenuPrincipalWindow &menu)
{
    std::set<QString> r;
    for (const Item &i : MenuPrincipal::itens())
        if (abreAlgo(i) && liberado(menu, i))
            r.insert(chave(i));
    return r;
}

// What the item opened: its kept screen, or a child window of its class.
bool aberto(ProgramaCompleto &p, const QString &classe)
{
    if (p.janela->menu()->referencia(classe))
        return true;
    for (QMdiSubWindow *s : p.janela->areaTelas()->subWindowList())
        if (s->property("classeTela").toString() == classe)
            return true;
    return false;
}

// A user with no right at all, made from the nurse's row as the users register makes one.
int novoUsuario(Database &fatura, int n)
{
    Transaction tr(fatura);
    Query campos(tr);
    campos.setSql(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                                 "'USUARIOS' AND RDB$FIELD_NAME NOT IN ('CODIGO', 'A_NOME', 'APELIDO', 'A_CPF')"));
    QStringList colunas;
    for (campos.open(); !campos.eof(); campos.next())
        colunas << campos.field(0).asString();
    tr.commit();
    const QString lista = colunas.join(QStringLiteral(", "));
    return executa(fatura,
                   QStringLiteral("INSERT INTO USUARIOS (A_NOME, APELIDO, A_CPF, %1) SELECT 'USUARIO %2', 'U%2', "
                                  "'%3', %1 FROM USUARIOS WHERE CODIGO = 3 RETURNING CODIGO")
                       .arg(lista)
                       .arg(n)
                       .arg(QString::number(90000000000LL + n)),
                   {})
        .toInt();
}

// The tree's node of an item: its menu, its item and, in a submenu, its subitem, by the texts
// the menu shows now.
QTreeWidgetItem *noDoItem(QTreeWidget *arvore, MenuPrincipalWindow &menu, const Item &i)
{
    QStringList caminho{TiraEComercial(menu.acao(i.horizontal)->text()),
                        TiraEComercial(menu.acao(i.horizontal, i.vertical)->text())};
    if (i.submenu >= 0)
        caminho << TiraEComercial(menu.acao(i.horizontal, i.vertical, i.submenu)->text());
    QTreeWidgetItem *no = nullptr;
    for (const QString &texto : caminho) {
        QTreeWidgetItem *achado = nullptr;
        const int filhos = no ? no->childCount() : arvore->topLevelItemCount();
        for (int k = 0; k < filhos && !achado; ++k) {
            QTreeWidgetItem *f = no ? no->child(k) : arvore->topLevelItem(k);
            if (f->text(0) == texto)
                achado = f;
        }
        if (!achado)
            return nullptr;
        no = achado;
    }
    return no;
}

// What a grant through the tree wrote: the program rows it registered and the user's rights.
struct Concessao {
    std::vector<QVariantList> programas;
    std::vector<QVariantList> direitos;
};

std::vector<QVariantList> linhas(Database &db, const QString &sql, int colunas)
{
    Transaction tr(db);
    Query q(tr);
    q.setSql(sql);
    std::vector<QVariantList> r;
    for (q.open(); !q.eof(); q.next()) {
        QVariantList l;
        for (int c = 0; c < colunas; ++c)
            l << q.field(c).value();
        r.push_back(l);
    }
    tr.commit();
    return r;
}

const QString ProgramasSql = QStringLiteral(
    "SELECT PROGRAMA, RELATORIO, MENUHORIZONTAL, MENUVERTICAL, SUBMENU FROM PROGRAMAC ORDER BY PROGRAMA");

// A fresh copy of the demo databases given the user the administrator made (the first one a
// copy makes gets the same code) and what the tree wrote for him.
std::function<void(TestDatabases &)> repete(int usuario, const Concessao &c)
{
    return [usuario, c](TestDatabases &dbs) {
        Database &f = dbs.fatura();
        if (novoUsuario(f, 0) != usuario)
            throw std::runtime_error("the copy gives the user another code");
        for (const QVariantList &p : c.programas)
            executa(f, QStringLiteral("UPDATE OR INSERT INTO PROGRAMAC (PROGRAMA, RELATORIO, MENUHORIZONTAL, "
                                      "MENUVERTICAL, SUBMENU) VALUES (:P, :R, :H, :V, :S) MATCHING (PROGRAMA) "
                                      "RETURNING PROGRAMA"),
                    {{QStringLiteral("P"), p.at(0)}, {QStringLiteral("R"), p.at(1)}, {QStringLiteral("H"), p.at(2)},
                     {QStringLiteral("V"), p.at(3)}, {QStringLiteral("S"), p.at(4)}});
        for (const QVariantList &d : c.direitos)
            executa(f, QStringLiteral("INSERT INTO ACESSOSC (OPERADOR, PROGRAMA, INCLUIR, ALTERAR, EXCLUIR, IMPRIMIR) "
                                      "VALUES (:O, :P, :I, :A, :E, :M) RETURNING OPERADOR"),
                    {{QStringLiteral("O"), usuario}, {QStringLiteral("P"), d.at(0)}, {QStringLiteral("I"), d.at(1)},
                     {QStringLiteral("A"), d.at(2)}, {QStringLiteral("E"), d.at(3)}, {QStringLiteral("M"), d.at(4)}});
    };
}

TEST(DireitosPelaArvore, CadaItemConcedidoSozinhoAbreSoEle)
{
    std::vector<const Item *> itens;
    std::map<QString, Concessao> concessoes;
    int semDireitos = 0;
    {
        // The administrator makes the users and gives each one item, through the tree.
        ProgramaCompleto adm;
        ASSERT_TRUE(adm.pronto);
        MenuPrincipalWindow &menu = *adm.janela->menu();
        semDireitos = novoUsuario(adm.dbs.fatura(), 0);
        const std::vector<QVariantList> programasAntes = linhas(adm.dbs.fatura(), ProgramasSql, 5);
        std::map<QString, int> usuarios;
        // Every item that opens something and that not everyone has from the start.
        for (const Item &i : MenuPrincipal::itens()) {
            if (!abreAlgo(i) || !menu.acao(i.horizontal, i.vertical, i.submenu)->isVisible()
                || i.inicio == MenuPrincipal::Inicio::Ligado)
                continue;
            itens.push_back(&i);
            usuarios[chave(i)] = novoUsuario(adm.dbs.fatura(), int(itens.size()));
        }
        menu.executa(3, 5);
        auto *editor = qobject_cast<TControleAcessoWindow *>(menu.referencia(QStringLiteral("TControleAcesso")));
        ASSERT_NE(editor, nullptr);
        auto *arvore = editor->findChild<QTreeWidget *>(QStringLiteral("TreeView1"));
        auto *codigo = editor->findChild<QLineEdit *>(QStringLiteral("w_Codigo"));
        auto *colocar = editor->findChild<QPushButton *>(QStringLiteral("BitBtn1"));
        ASSERT_TRUE(arvore && codigo && colocar);
        for (const Item *i : itens) {
            SCOPED_TRACE(i->caption.toStdString());
            const int usuario = usuarios.at(chave(*i));
            QTreeWidgetItem *no = noDoItem(arvore, menu, *i);
            ASSERT_NE(no, nullptr) << "the tree shows the item";
            codigo->setFocus();
            codigo->selectAll();
            QTest::keyClicks(codigo, QString::number(usuario));
            QTest::keyClick(codigo, Qt::Key_Return);
            ASSERT_EQ(editor->logica().usuarioEscolhido(), usuario);
            arvore->scrollToItem(no);
            QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, arvore->visualItemRect(no).center());
            ASSERT_EQ(arvore->currentItem(), no);
            QTest::mouseClick(colocar, Qt::LeftButton);
            Concessao &c = concessoes[chave(*i)];
            c.direitos = linhas(adm.dbs.fatura(),
                                QStringLiteral("SELECT PROGRAMA, INCLUIR, ALTERAR, EXCLUIR, IMPRIMIR FROM ACESSOSC "
                                               "WHERE OPERADOR = %1")
                                    .arg(usuario),
                                5);
            ASSERT_FALSE(c.direitos.empty()) << "the grant wrote a right";
            for (const QVariantList &p : linhas(adm.dbs.fatura(), ProgramasSql, 5))
                if (std::find(programasAntes.begin(), programasAntes.end(), p) == programasAntes.end())
                    c.programas.push_back(p);
        }
        EXPECT_EQ(adm.prompter.texts(), QStringList());
        EXPECT_EQ(adm.erros, QStringList());
    }
    ASSERT_GT(itens.size(), 60u);
    std::set<QString> deTodos;
    {
        ProgramaCompleto nenhum(QStringLiteral("1"), semDireitos, {}, repete(semDireitos, {}));
        ASSERT_TRUE(nenhum.pronto);
        deTodos = liberados(*nenhum.janela->menu());
    }
    for (const Item *i : itens) {
        SCOPED_TRACE(i->caption.toStdString());
        ProgramaCompleto p(QStringLiteral("1"), semDireitos, {}, repete(semDireitos, concessoes.at(chave(*i))));
        ASSERT_TRUE(p.pronto);
        MenuPrincipalWindow &menu = *p.janela->menu();
        std::set<QString> esperados = deTodos;
        esperados.insert(chave(*i));
        EXPECT_EQ(liberados(menu), esperados) << "the item and nothing else is enabled";
        p.prompter.shown.clear();
        menu.executa(*i);
        QApplication::processEvents();
        EXPECT_FALSE(p.prompter.texts().contains(QStringLiteral("Seu usuário nao tem acesso a esse módulo")));
        EXPECT_EQ(p.erros, QStringList());
        if (i->especial != MenuPrincipal::Especial::LoteValidade && !i->tela.isEmpty())
            EXPECT_TRUE(aberto(p, i->tela)) << i->tela.toStdString();
    }
}

// A user without a single right: no item that registers a program (and so has a right of its
// own) is left enabled in his menu only to refuse him once clicked.
TEST(DireitosPelaArvore, UsuarioSemDireitosNaoTemLigadoItemDeDireito)
{
    int semDireitos = 0;
    {
        ProgramaCompleto adm;
        ASSERT_TRUE(adm.pronto);
        semDireitos = novoUsuario(adm.dbs.fatura(), 0);
    }
    ProgramaCompleto p(QStringLiteral("1"), semDireitos, {}, repete(semDireitos, {}));
    ASSERT_TRUE(p.pronto);
    MenuPrincipalWindow &menu = *p.janela->menu();
    int comDireito = 0;
    for (const Item &i : MenuPrincipal::itens()) {
        if (!abreAlgo(i) || !i.registra())
            continue;
        ++comDireito;
        SCOPED_TRACE(i.caption.toStdString());
        EXPECT_FALSE(liberado(menu, i));
    }
    EXPECT_GT(comDireito, 60);
}

} // namespace
