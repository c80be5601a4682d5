/*
 * Builds the filter window around a TFiltroFornec and carries changes both ways between the
 * widgets and that object. User input goes to the logic's handlers, mostly inside executa, and
 * atualizaProprios copies the logic's fields back, so the choices live in the logic and the window
 * keeps just copies of the list items. A lookup started from the code box delivers its result to
 * the same object, and the menu registration at the end ties that object's lifetime to the window.
 */
#include "purchasing/TFiltroFornecDialog.h"

#include "purchasing/TFiltroFornec.h"

#include "ui/LookupProvider.h"
#include "ui/MenuPrincipal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

template<class W>
W *controle(QWidget *dono, const QString &nome)
{
    // The parent `dono` owns the control, so callers never delete it; the name lets findChild
    // reach it later.
    auto *w = new W(dono);
    w->setObjectName(nome);
    return w;
}

QLineEdit *codigo(QWidget *dono, const QString &nome)
{
    auto *e = controle<QLineEdit>(dono, nome);
    e->setMaximumWidth(70);
    return e;
}

// The pick shows `itens` (refilled only when they changed) with the row of `chave` chosen.
void mostraLista(QComboBox *lista, std::vector<ItemLookup> &cache, const std::vector<ItemLookup> &itens, int indice)
{
    // `cache` records what this combo holds, so each combo needs its own vector; sharing one
    // between two combos would leave the second unfilled when their lists are equal.
    if (cache != itens) {
        lista->clear();
        for (const ItemLookup &i : itens)
            lista->addItem(i.nome, i.chave);
        cache = itens;
    }
    // Adding to an empty combo makes Qt select row 0, so the index is set after the fill; -1 shows
    // no choice.
    lista->setCurrentIndex(indice);
}

int indiceDe(const std::vector<ItemLookup> &itens, const QVariant &chave)
{
    // Keys are compared as whole numbers, so one held as text still matches: with items 10, 20, 30
    // and `chave` "20" the result is 1. A key that does not convert, such as an unset QVariant,
    // leaves ok false and gives -1.
    bool ok = false;
    const qlonglong k = chave.toLongLong(&ok);
    for (size_t i = 0; ok && i < itens.size(); ++i)
        if (itens[i].chave.toLongLong() == k)
            return int(i);
    return -1;
}

} // namespace

TFiltroFornecDialog::TFiltroFornecDialog(TFiltroFornec &logica, QWidget *parent)
    : FiltroRelatorioDialog(logica, parent), m_filtro(logica)
{
    setWindowTitle(logica.Caption);

    m_grupo = controle<QGroupBox>(this, QStringLiteral("Grupo"));
    auto *g = new QGridLayout(m_grupo);
    m_codigo = codigo(m_grupo, QStringLiteral("w_Codigo"));
    m_lista = controle<QComboBox>(m_grupo, QStringLiteral("w_CodInicial"));
    m_lista->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_lista->setMinimumContentsLength(32);
    m_todos = controle<QCheckBox>(m_grupo, QStringLiteral("CheckBox1"));
    m_todos->setText(QStringLiteral(" Todos"));
    m_pelaClasse = controle<QCheckBox>(m_grupo, QStringLiteral("CheckBox7"));
    m_pelaClasse->setText(QStringLiteral("Pela Classe"));
    g->addWidget(new QLabel(QStringLiteral("Codigo"), m_grupo), 0, 0);
    g->addWidget(m_codigo, 0, 1);
    g->addWidget(m_lista, 0, 2);
    g->addWidget(m_todos, 1, 0, 1, 2);
    g->addWidget(m_pelaClasse, 1, 2);
    g->setColumnStretch(2, 1);
    areaFiltro()->insertWidget(0, m_grupo);
    m_codigo->installEventFilter(this);
    connect(m_codigo, &QLineEdit::editingFinished, this,
            [this] { executa([this] { m_filtro.w_CodigoExit(m_codigo->text()); }); });
    // QComboBox::activated and QCheckBox::clicked do not fire on setCurrentIndex or setChecked, so
    // the values set by atualizaProprios do not call these handlers again.
    connect(m_lista, &QComboBox::activated, this, [this](int i) { executa([this, i] { m_filtro.w_CodInicialClick(i); }); });
    connect(m_todos, &QCheckBox::clicked, this, [this](bool m) { executa([this, m] { m_filtro.CheckBox1Click(m); }); });
    connect(m_pelaClasse, &QCheckBox::clicked, this, [this](bool m) { executa([this, m] { m_filtro.CheckBox7Click(m); }); });

    // the entry type and destination sit in the period's box, under its check boxes
    if (auto *datas = findChild<QGroupBox *>(QStringLiteral("w_Datas"))) {
        auto *gd = qobject_cast<QGridLayout *>(datas->layout());
        // rowCount is the first free row: with rows 0 to 2 in use it is 3, so the destination goes
        // to row 3 and the type to row 4.
        const int linha = gd ? gd->rowCount() : 0;
        m_rotuloDestinacao = new QLabel(QStringLiteral("Destinação"), datas);
        m_destinacao = controle<QComboBox>(datas, QStringLiteral("comboDestinacao"));
        m_destinacao->addItems(TFiltroFornec::Destinacoes);
        m_rotuloTipo = new QLabel(QStringLiteral("Tipo Entrada"), datas);
        m_tipo = controle<QComboBox>(datas, QStringLiteral("ComboBox1"));
        m_tipo->addItems(TFiltroFornec::TiposEntrada);
        if (gd) {
            gd->addWidget(m_rotuloDestinacao, linha, 0);
            gd->addWidget(m_destinacao, linha, 1, 1, 3);
            gd->addWidget(m_rotuloTipo, linha + 1, 0);
            gd->addWidget(m_tipo, linha + 1, 1, 1, 3);
        }
        // The row number itself is what the logic stores, so the items must stay in the order of
        // Destinacoes and TiposEntrada; in the latter, row 0 means every type.
        connect(m_destinacao, &QComboBox::activated, this, [this](int i) { m_filtro.comboDestinacao = i; });
        connect(m_tipo, &QComboBox::activated, this, [this](int i) { m_filtro.ComboBox1 = i; });
    }

    m_grupinho = controle<QGroupBox>(this, QStringLiteral("w_Grupinho"));
    m_grupinho->setTitle(QStringLiteral(" Sub-Grupo de Produtos "));
    auto *gg = new QGridLayout(m_grupinho);
    m_edClasse3 = codigo(m_grupinho, QStringLiteral("edClasse3"));
    m_classe3 = controle<QComboBox>(m_grupinho, QStringLiteral("w_Classe3"));
    m_edSubGrupo = codigo(m_grupinho, QStringLiteral("ed2subgrupo1"));
    m_subGrupo = controle<QComboBox>(m_grupinho, QStringLiteral("w_Sub2Grupo1"));
    m_todosSubGrupo = controle<QCheckBox>(m_grupinho, QStringLiteral("CheckBox8"));
    m_todosSubGrupo->setText(QStringLiteral("Todos"));
    gg->addWidget(new QLabel(QStringLiteral("Grupo"), m_grupinho), 0, 0);
    gg->addWidget(m_edClasse3, 0, 1);
    gg->addWidget(m_classe3, 0, 2);
    gg->addWidget(new QLabel(QStringLiteral("Subgrupo"), m_grupinho), 1, 0);
    gg->addWidget(m_edSubGrupo, 1, 1);
    gg->addWidget(m_subGrupo, 1, 2);
    gg->addWidget(m_todosSubGrupo, 2, 0, 1, 3);
    gg->setColumnStretch(2, 1);
    areaFiltro()->addWidget(m_grupinho);
    connect(m_edClasse3, &QLineEdit::editingFinished, this,
            [this] { executa([this] { m_filtro.edClasse3Exit(m_edClasse3->text()); }); });
    connect(m_classe3, &QComboBox::activated, this, [this](int i) { executa([this, i] { m_filtro.w_Classe3Click(i); }); });
    connect(m_edSubGrupo, &QLineEdit::editingFinished, this,
            [this] { executa([this] { m_filtro.ed2subgrupo1Exit(m_edSubGrupo->text()); }); });
    connect(m_subGrupo, &QComboBox::activated, this, [this](int i) { executa([this, i] { m_filtro.w_Sub2Grupo1Click(i); }); });
    connect(m_todosSubGrupo, &QCheckBox::clicked, this,
            [this](bool m) { executa([this, m] { m_filtro.CheckBox8Click(m); }); });

    adicionaBotaoSaida(QStringLiteral("BitBtn3"), QStringLiteral("&Tela"), FiltroRelatorio::TagTela);
    adicionaBotaoSaida(QStringLiteral("BitBtn4"), QStringLiteral("&Impressora"), FiltroRelatorio::TagImpressora);
    // Comes last because the refresh touches controls made throughout the constructor.
    atualiza();
}

void TFiltroFornecDialog::atualizaProprios()
{
    // Until the sub-group box exists, controls used below may still be null, so an early refresh
    // is skipped.
    if (!m_grupinho)
        return;
    const TFiltroFornec &f = m_filtro;
    m_grupo->setTitle(f.GrupoCaption);
    mostraLista(m_lista, m_itens, f.itensCodigo(), f.indiceCodigo());
    m_codigo->setText(f.w_Codigo);
    m_codigo->setEnabled(f.codigoHabilitado());
    m_lista->setEnabled(f.codigoHabilitado());
    m_todos->setChecked(f.CheckBox1);
    m_pelaClasse->setVisible(f.CheckBox7Visivel);
    m_pelaClasse->setChecked(f.CheckBox7);
    // The period's combos and labels are created together, and only if w_Datas was found, so this
    // one pointer answers for them all.
    if (m_tipo) {
        m_tipo->setCurrentIndex(f.ComboBox1);
        m_destinacao->setCurrentIndex(f.comboDestinacao);
        m_tipo->setVisible(f.TipoEntradaVisivel);
        m_rotuloTipo->setVisible(f.TipoEntradaVisivel);
        m_destinacao->setVisible(f.DestinacaoVisivel);
        m_rotuloDestinacao->setVisible(f.DestinacaoVisivel);
    }
    m_grupinho->setVisible(f.w_GrupinhoVisivel);
    mostraLista(m_classe3, m_itensClasse3, f.itensClasse3(), indiceDe(f.itensClasse3(), f.w_Classe3));
    mostraLista(m_subGrupo, m_itensSubGrupo, f.itensSubGrupo(), indiceDe(f.itensSubGrupo(), f.w_Sub2Grupo1));
    m_edClasse3->setText(f.edClasse3);
    m_edSubGrupo->setText(f.ed2subgrupo1);
    m_todosSubGrupo->setChecked(f.CheckBox8);
    for (QWidget *w : {static_cast<QWidget *>(m_edClasse3), static_cast<QWidget *>(m_classe3),
                       static_cast<QWidget *>(m_edSubGrupo), static_cast<QWidget *>(m_subGrupo)})
        w->setEnabled(f.grupinhoHabilitado());
    // Controls hidden for the current title free their space; the window is resized to what
    // remains.
    adjustSize();
}

void TFiltroFornecDialog::consulta()
{
    executa([this] {
        if (m_filtro.porProduto()) {
            const ConsultaProduto &produto = consultaProdutoInstalada();
            // With no product lookup installed the key does nothing, and a lookup that returns no
            // value leaves the code as it was.
            if (!produto)
                return;
            if (const std::optional<int> escolhido = produto(this))
                m_filtro.CodigoConsultado(*escolhido);
            return;
        }
        const LookupRequest pedido{QStringLiteral("Fornecedor"), {}, {}, {}, QStringLiteral("FORNECEDOR")};
        if (const std::optional<QVariant> escolhido = LookupProvider::current().choose(this, pedido))
            m_filtro.CodigoConsultado(escolhido->toLongLong());
    });
}

bool TFiltroFornecDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the key before the line edit does; returning true stops it there, so a space
    // opens the lookup and never enters the code.
    if (watched == m_codigo && event->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(event);
        if (tecla->key() == Qt::Key_F1 || tecla->key() == Qt::Key_Space) {
            consulta();
            return true;
        }
    }
    return FiltroRelatorioDialog::eventFilter(watched, event);
}

void RegistraTelaFiltroFornec()
{
    MenuPrincipal::registraTela(QStringLiteral("TFiltroFornec"),
                                {[](QWidget *dono) -> QWidget * {
                                     // The dialog needs the logic object in its constructor, so
                                     // that object is made first without a parent and adopted
                                     // afterwards; Qt then deletes it with the dialog.
                                     auto *filtro = new TFiltroFornec;
                                     auto *dialogo = new TFiltroFornecDialog(*filtro, dono);
                                     filtro->setParent(dialogo);
                                     return dialogo;
                                 },
                                 [](QWidget *tela, const MenuPrincipal::Item &item) {
                                     // FormShow is called when the window is prepared for a menu
                                     // item, so the controls fit the title held in Caption; the
                                     // cast holds because the factory above makes just this class.
                                     FiltroRelatorioDialog::prepara(tela, item, [](FiltroRelatorioDialog &d) {
                                         static_cast<TFiltroFornecDialog &>(d).filtro().FormShow();
                                     });
                                 },
                                 {}});
}
