/*
 * Shows the product summary in a dialog with read-only boxes, a photo and a grid of stocks. Data
 * reaches the screen by two paths: m_binder feeds the boxes tied to columns of Produtos, while
 * atualiza() copies the computed values and the photo whenever the logic object emits mudou(). The
 * datasets open in showEvent(), not in the constructor. mostra() goes through instancia(), which
 * keeps one dialog for each owner window.
 */
#include "registers/TResumoProdutoDialog.h"

#include "base/ControleDeErro.h"
#include "core/TSGBD.h"
#include "registers/TCad_Produtos.h"
#include "registers/TResumoProduto.h"
#include "ui/DBGrid.h"
#include "ui/DesligaLogica.h"
#include "ui/FieldBinder.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Makes a read-only box whose object name is the given one, so it can be found by name; the parent
// owns it.
QLineEdit *leitura(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    return e;
}


} // namespace

TResumoProdutoDialog::TResumoProdutoDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TResumoProduto"));
    setWindowTitle(QStringLiteral("Resumo do Produto"));
    // Created before the binder and the grid, which take references to its datasets. It works for
    // the stock that TCad_Produtos::EstoqueDaCopia() gives.
    m_logica = new TResumoProduto(TCad_Produtos::EstoqueDaCopia(), this);
    m_binder = new FieldBinder(m_logica->Produtos, this);

    auto *layout = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Codigo"), this));
    auto *codigo = leitura(this, "NUMERO");
    codigo->setMaximumWidth(100);
    m_binder->bind(codigo, QStringLiteral("NUMERO"));
    topo->addWidget(codigo);
    auto *busca = new QPushButton(QStringLiteral("Busca pelo Codigo - F6"), this);
    busca->setObjectName(QStringLiteral("BotaoCodigo"));
    // Push buttons in a QDialog are auto-default; without this, Enter could press the search
    // button.
    busca->setAutoDefault(false);
    connect(busca, &QPushButton::clicked, this, [this] { ::protege([this] { m_logica->BotaoCodigoClick(); }); });
    topo->addWidget(busca);
    topo->addStretch(1);
    layout->addLayout(topo);

    auto *meio = new QHBoxLayout;
    auto *dados = new QFormLayout;
    struct Caixa {
        const char *titulo;
        const char *campo;
    };
    // These boxes map straight to product columns, and the column name doubles as the object name.
    // Titles go through fromUtf8 because of accents such as the one in "Valor Unitário".
    for (const Caixa &c : {Caixa{"Nome", "A_NOME"}, Caixa{"Marca", "MARCA"}, Caixa{"Ult. Compra", "DATAULTCOMPRA"},
                           Caixa{"Valor Unitário", "PRECOULTCOMPRA"}}) {
        auto *e = leitura(this, c.campo);
        m_binder->bind(e, QString::fromLatin1(c.campo));
        dados->addRow(QString::fromUtf8(c.titulo), e);
    }
    // Not bound, because the product row holds just a key for it; atualiza() writes the name. The
    // unit, group, barcode and cost boxes are filled the same way.
    m_classe = leitura(this, "Classificacao");
    dados->addRow(QStringLiteral("Classificação"), m_classe);
    m_embalagem = leitura(this, "Embalagem");
    dados->addRow(QStringLiteral("Embalagem"), m_embalagem);
    auto *qtde = leitura(this, "QTDELIBERADA");
    m_binder->bind(qtde, QStringLiteral("QTDELIBERADA"));
    dados->addRow(QStringLiteral("Qtde máx. Lib."), qtde);
    m_grupo = leitura(this, "Grupo");
    dados->addRow(QStringLiteral("Grupo"), m_grupo);
    m_codigoBarra = leitura(this, "CodigoBarra");
    dados->addRow(QStringLiteral("Cód Barra"), m_codigoBarra);
    auto *venda = leitura(this, "PrecoVenda");
    venda->setText(QStringLiteral("0.00"));
    dados->addRow(QStringLiteral("Preço Venda s/ porc. Mat"), venda);
    m_cmuEstoque = leitura(this, "CMUEstoque");
    dados->addRow(QStringLiteral("CMU Estoque"), m_cmuEstoque);
    m_cmuGeral = leitura(this, "CMUGeral");
    dados->addRow(QStringLiteral("CMU Geral"), m_cmuGeral);
    meio->addLayout(dados, 2);
    auto *caixaFoto = new QGroupBox(QStringLiteral(" Fotografia "), this);
    auto *lf = new QVBoxLayout(caixaFoto);
    m_foto = new QLabel(caixaFoto);
    m_foto->setObjectName(QStringLiteral("FOTO"));
    m_foto->setMinimumSize(200, 200);
    m_foto->setAlignment(Qt::AlignCenter);
    lf->addWidget(m_foto);
    meio->addWidget(caixaFoto, 1);
    layout->addLayout(meio);

    auto *unidades = new QGroupBox(QStringLiteral("Unidades de Estoque"), this);
    auto *lu = new QVBoxLayout(unidades);
    m_grade = new DBGrid(unidades);
    m_grade->setObjectName(QStringLiteral("GradeEstoques"));
    // The grid reads the detail dataset directly, so atualiza() has no part in refreshing it.
    m_grade->setDataset(&m_logica->ProdStok);
    m_grade->setColumns({QStringLiteral("STOK"), QStringLiteral("A_NOME"), QStringLiteral("ATIVO"), QStringLiteral("RESUPRIMENTO"),
                         QStringLiteral("PSALDOANT"), QStringLiteral("SALDOANTERIOR"), QStringLiteral("ENTRADA"),
                         QStringLiteral("SAIDA"), QStringLiteral("DEVOLUCAO"), QStringLiteral("SALDO")});
    m_grade->setReadOnly(true);
    lu->addWidget(m_grade);
    layout->addWidget(unidades, 1);

    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    auto *fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("Button1"));
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    rodape->addWidget(fechar);
    layout->addLayout(rodape);

    // Connected before showEvent() first opens the datasets, so the first product already arrives
    // through this signal.
    connect(m_logica, &TResumoProduto::mudou, this, &TResumoProdutoDialog::atualiza);
    resize(900, 600);
}

// Runs while the dialog is still whole. As a child object, m_logica would otherwise outlive the
// dialog's own part and be deleted later, by the QObject base destructor.
TResumoProdutoDialog::~TResumoProdutoDialog()
{
    desligaLogica(*m_logica, *this);
}

// Returns the owner's existing dialog or makes one as its child, to be destroyed with it. The
// search covers direct children, so a dialog belonging to a nested window isn't picked up. The
// owner can't be null, since it is searched first.
TResumoProdutoDialog &TResumoProdutoDialog::instancia(QWidget *dono)
{
    if (auto *existente = dono->findChild<TResumoProdutoDialog *>(QString(), Qt::FindDirectChildrenOnly))
        return *existente;
    return *new TResumoProdutoDialog(dono);
}

// Blocks until the dialog closes. Closing hides it without destroying it, so the next call finds
// the same dialog, with its datasets still open and the last product in place.
void TResumoProdutoDialog::mostra(QWidget *dono)
{
    ::protege([dono] { instancia(dono).exec(); });
}

void TResumoProdutoDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ::protege([this] {
        // On the first showing this opens the datasets, and mudou() already refreshes the boxes.
        // On later ones nothing is opened and no signal comes, so the direct call to atualiza()
        // does the refresh.
        m_logica->FormShow();
        atualiza();
    });
}

// Copies the computed values from the logic object to their boxes; costs are shown with two
// decimals. It also works with no product, when the names are empty and the costs zero.
void TResumoProdutoDialog::atualiza()
{
    const TResumoProduto &l = *m_logica;
    m_classe->setText(l.NomeClasse);
    m_embalagem->setText(l.NomeEmbalagem);
    m_grupo->setText(l.NomeGrupo);
    m_codigoBarra->setText(l.CodigoBarra);
    m_cmuEstoque->setText(l.CMUEstoque.toBrString(2));
    m_cmuGeral->setText(l.CMUGeral.toBrString(2));
    QPixmap foto;
    // Without a product there is no row to read the photo from, so the pixmap stays null.
    if (l.NumeroAtual() != 0)
        foto.loadFromData(l.Produtos.fieldByName("FOTO").asBytes());
    // A missing or unreadable photo clears the label, so the previous product's picture doesn't
    // remain. Otherwise it is fitted without distortion: 400 by 200 in a label of 200 by 200
    // becomes 200 by 100.
    m_foto->setPixmap(foto.isNull() ? QPixmap()
                                    : foto.scaled(m_foto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
