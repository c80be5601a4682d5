/*
 * Shows one billing item in a modal dialog that is kept in a global pointer and reused between
 * calls. The constructor lays out read-only boxes and gives each an object name; mostra later
 * finds them by that name and writes the texts of the loaded item, while the two price grids are
 * attached directly to their datasets. abre loads an item, fills the boxes and runs the dialog;
 * the search button and F6 load another one and fill the boxes again.
 */
#include "purchasing/TMMPrecoDialog.h"

#include "base/ControleDeErro.h"
#include "purchasing/TMMPreco.h"
#include "ui/DBGrid.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The pointer turns null by itself when the dialog is destroyed, for instance along with the
// window that owns it, and abre then builds a new one.
QPointer<TMMPrecoDialog> g_dialogo;

// The boxes and the item columns they show; "Tipo" and the descriptions are the logic's.
struct Caixa {
    // nome becomes the object name of the box and is the key mostra searches by; campo is the
    // MatMed column whose text goes into it.
    const char *nome;
    const char *campo;
};
const Caixa kItem[] = {{"Codigo", "CODIGOMM"}, {"Nome", "A_NOME"}, {"Ativo", "A_ATIVO"}, {"Simpro", "SIMPRO"}};
const Caixa kPadrao[] = {{"MED_CODI", "MED_CODI"}, {"APR_CODI", "APR_CODI"}, {"LABOBRAS", "LABOBRAS"},
                         {"BRASINDICE", "BRASINDICE"}, {"TISSBRAS", "TISSBRAS"}};
const Caixa kGenerico[] = {{"MED_CODIG", "MED_CODIG"}, {"APR_CODIG", "APR_CODIG"}, {"LABOBRASG", "LABOBRASG"},
                           {"BRASINDICEG", "BRASINDICEG"}, {"TISSBRASG", "TISSBRASG"}};
// Label i stands beside entry i of kPadrao or kGenerico, so the three lists must keep one order:
// entry 3, "Cód Import", belongs to BRASINDICE and BRASINDICEG.
const char *const kRotulos[] = {"Codigo", "Apresentação", "Laboratório", "Cód Import", "Cód Tiss"};

DBGrid *historico(QWidget *pai, const char *nome, Dataset &ds)
{
    auto *g = new DBGrid(pai);
    g->setObjectName(QLatin1String(nome));
    g->setReadOnly(true);
    g->setDataset(&ds);
    g->setColumns({QStringLiteral("DATA"), QStringLiteral("PRECO"), QStringLiteral("BRASINDICE")});
    return g;
}

} // namespace

void TMMPrecoDialog::abre(QWidget *dono, qint64 codigomm)
{
    // True on the first call and again after the dialog went down with an earlier owner.
    if (!g_dialogo) {
        g_dialogo = new TMMPrecoDialog(nullptr);
        // Deletes the dialog while the application object still exists. If it is already gone the
        // pointer is null and the delete does nothing.
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { delete g_dialogo.data(); });
    }
    // The flag must be repeated here: setParent without window flags would turn the dialog into an
    // ordinary child widget drawn inside dono.
    g_dialogo->setParent(dono, Qt::Dialog);
    // Load and mostra come before exec, which returns only when the dialog closes.
    g_dialogo->m_logica->Load(codigomm);
    g_dialogo->mostra();
    g_dialogo->exec();
}

// The name must be unique within the dialog, because mostra writes to the first box found under
// it.
QLineEdit *TMMPrecoDialog::caixa(QWidget *pai, const char *nome, int largura)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    e->setMinimumWidth(largura);
    m_caixas.append(e);
    return e;
}

TMMPrecoDialog::TMMPrecoDialog(QWidget *parent)
    : QDialog(parent), m_logica(new TMMPreco(this))
{
    setObjectName(QStringLiteral("TMMPreco"));
    setWindowTitle(QStringLiteral("Consulta MatMed"));
    auto *tudo = new QVBoxLayout(this);

    auto *cab = new QGridLayout;
    const char *const rotulosItem[] = {"Codigo", "Nome", "Ativo", "Simpro"};
    for (int i = 0; i < 4; ++i) {
        cab->addWidget(new QLabel(QString::fromUtf8(rotulosItem[i]), this), 0, i);
        // Box 1 is the name and gets a minimum width of 320; the short codes and flags get 70.
        cab->addWidget(caixa(this, kItem[i].nome, i == 1 ? 320 : 70), 1, i);
    }
    cab->addWidget(new QLabel(QStringLiteral("Tipo"), this), 0, 4);
    cab->addWidget(caixa(this, "Tipo", 200), 1, 4);
    tudo->addLayout(cab);

    auto *abas = new QTabWidget(this);
    // Builds one tab. Taking the array by reference with its size makes the compiler refuse a list
    // that does not have five entries, the number of labels in kRotulos.
    auto monta = [this, abas](const char *titulo, const Caixa (&caixas)[5], bool descricoes, Dataset &precos,
                              const char *grade) {
        auto *pagina = new QWidget(abas);
        auto *lp = new QVBoxLayout(pagina);
        auto *vinculo = new QGroupBox(QStringLiteral(" Vinculo c/ o Outros Bancos de Dados "), pagina);
        auto *lv = new QGridLayout(vinculo);
        for (int i = 0; i < 5; ++i) {
            lv->addWidget(new QLabel(QString::fromUtf8(kRotulos[i]), vinculo), i, 0);
            lv->addWidget(caixa(vinculo, caixas[i].nome), i, 1);
            // Only the first three rows, drug, presentation and laboratory, have a description,
            // and only on the standard tab, since the logic resolves just the standard codes.
            if (descricoes && i < 3)
                lv->addWidget(caixa(vinculo, i == 0 ? "DescMedicamento" : i == 1 ? "DescApresentacao" : "NomeLab", 320),
                              i, 2);
        }
        lp->addWidget(vinculo);
        lp->addWidget(historico(pagina, grade, precos), 1);
        abas->addTab(pagina, QString::fromUtf8(titulo));
    };
    monta("Padrão", kPadrao, true, m_logica->MatMedP, "DBGridPrecos");
    monta("Generico", kGenerico, false, m_logica->MatMedPG, "DBGridPrecosGenerico");
    tudo->addWidget(abas, 1);

    auto *busca = new QPushButton(QStringLiteral("Busca por Codigo - F6"), this);
    busca->setObjectName(QStringLiteral("BotaoBusca"));
    auto *fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("BotaoFechar"));
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(busca);
    botoes->addStretch(1);
    botoes->addWidget(fechar);
    tudo->addLayout(botoes);
    auto buscar = [this] {
        // If BuscaPorCodigo throws, mostra is not reached and the boxes keep their texts. If the
        // prompt is abandoned, mostra simply writes the same item again.
        protege([this] {
            m_logica->BuscaPorCodigo();
            mostra();
        });
    };
    connect(busca, &QPushButton::clicked, this, buscar);
    connect(new QShortcut(QKeySequence(Qt::Key_F6), this), &QShortcut::activated, this, buscar);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 520);
}

void TMMPrecoDialog::mostra()
{
    TMMPreco &l = *m_logica;
    // Without an item each box below is given an empty text, so nothing of the item shown before
    // remains.
    const bool temItem = l.MatMed.active() && !l.MatMed.isEmpty();
    auto poe = [this](const char *nome, const QString &texto) {
        if (QLineEdit *e = findChild<QLineEdit *>(QLatin1String(nome)))
            e->setText(texto);
    };
    auto campos = [&](const auto &caixas) {
        for (const Caixa &c : caixas)
            poe(c.nome, temItem ? l.MatMed.fieldByName(QLatin1String(c.campo)).asString().trimmed() : QString());
    };
    campos(kItem);
    campos(kPadrao);
    campos(kGenerico);
    // These four need no temItem test: the logic already answers empty when there is no item. They
    // rely on the lists that Load opened.
    poe("Tipo", l.Tipo());
    poe("DescMedicamento", l.DescricaoMedicamento());
    poe("DescApresentacao", l.DescricaoApresentacao());
    poe("NomeLab", l.NomeLaboratorio());
}
