// The pages of the partner window that edit the partner's own lists: contacts and their log,
// the products a supplier provides, and the contract apportionment.

#include "registers/TCadastro_CliForWindow.h"

#include "base/ControleDeErro.h"
#include "registers/TCadastro_CliFor.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/FieldBinder.h"
#include "ui/LookupProvider.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Every grid of these pages comes from here, so its object name, dataset and columns are set in
// one order.
DBGrid *gradeEditavel(QWidget *pai, Dataset &ds, const QStringList &colunas, const char *nome)
{
    auto *g = new DBGrid(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setDataset(&ds);
    g->setColumns(colunas);
    return g;
}

// F1 or Space released on the code columns of the apportionment grid opens their lookup.
class TeclasContratos : public QObject {
public:
    // The grid is the parent of the filter, so both are destroyed together and m_grade cannot
    // outlive its target.
    TeclasContratos(DBGrid *grade, TCadastro_CliFor &logica) : QObject(grade), m_grade(grade), m_logica(logica) {}

protected:
    // Only the key release is looked at. The press has already gone to the grid by then, and
    // returning true keeps just the release from it.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyRelease)
            return false;
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k != Qt::Key_F1 && k != Qt::Key_Space)
            return false;
        const QModelIndex i = m_grade->currentIndex();
        const QStringList colunas = {QStringLiteral("CUSTOS"), QStringLiteral("DEPTO")};
        // The column is identified by its field name and not by its position, so reordering the
        // grid's columns does not break the keys. With no current cell the name stays empty, the
        // list does not contain it, and the event passes on.
        const auto *modelo = qobject_cast<DatasetModel *>(m_grade->model());
        const Field *f = modelo && i.isValid() ? modelo->fieldAt(i.column()) : nullptr;
        const QString campo = f ? f->fieldName().toUpper() : QString();
        if (!colunas.contains(campo))
            return false;
        protege([&] { m_logica.DBGrid6EditButtonClick(campo); });
        return true;
    }

private:
    DBGrid *m_grade;
    TCadastro_CliFor &m_logica;
};

} // namespace

// Builds the form beside the contacts grid: labels in column 0, boxes in column 1, photo and
// buttons in column 2. The three signal connections at the end keep the photo in step with the
// current contact.
QWidget *TCadastro_CliForWindow::montaFichaContato(QWidget *pai)
{
    TCadastro_CliFor &l = *m_logica;
    auto *ficha = new QWidget(pai);
    ficha->setObjectName(QStringLiteral("FichaContato"));
    auto *g = new QGridLayout(ficha);
    g->setContentsMargins(0, 0, 0, 0);
    // Contacts need a binder of their own, because m_binder works on the partner's record.
    m_binderContatos = new FieldBinder(l.Contatos, this);
    // One row per text box: caption, object name, column and optional mask. A row without a mask
    // leaves the pointer null, which the loop turns into an empty string. Captions hold accents
    // and are read as UTF-8, the other texts as Latin-1.
    const struct {
        const char *titulo, *nome, *campo, *mascara = nullptr;
    } caixas[] = {
        {"Nome", "c_Nome", "NOME"},
        {"C.P.F.", "c_CPF", "CPF", "999.999.999-99;_"},
        {"Endereço", "c_Endereco", "ENDERECO"},
        {"Bairro", "c_Bairro", "BAIRRO"},
        {"Cidade", "c_Cidade", "CIDADE"},
        {"CEP", "c_CEP", "CEP", "99.999-999;_"},
        {"Telefone", "c_Telefone", "TELEFONE", "(99) 9999-9999;_"},
        {"Telefone 2", "c_Telefone2", "TELEFONE2", "(99) 9999-9999;_"},
        {"Celular", "c_Celular", "CELULAR", "(99) 00000-0000;_"},
        {"Ramal", "c_Ramal", "RAMAL"},
        {"Homepage", "c_Html", "HTML"},
        {"Email", "c_Email", "EMAIL"},
    };
    int linha = 0;
    for (const auto &c : caixas) {
        auto *e = new QLineEdit(ficha);
        e->setObjectName(QLatin1String(c.nome));
        m_binderContatos->bindMascara(e, QLatin1String(c.campo), c.mascara ? QLatin1String(c.mascara) : QString());
        g->addWidget(new QLabel(QString::fromUtf8(c.titulo), ficha), linha, 0);
        g->addWidget(e, linha++, 1);
    }
    auto *nascimento = new QDateEdit(ficha);
    nascimento->setObjectName(QStringLiteral("c_Nascimento"));
    nascimento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // Qt shows this text in place of the minimum date, so a box standing at its minimum looks
    // blank.
    nascimento->setSpecialValueText(QStringLiteral(" "));
    m_binderContatos->bind(nascimento, QStringLiteral("NASCIMENTO"));
    g->addWidget(new QLabel(QStringLiteral("Nascimento"), ficha), linha, 0);
    g->addWidget(nascimento, linha++, 1);
    auto *obs = new QPlainTextEdit(ficha);
    obs->setObjectName(QStringLiteral("c_Observacao"));
    obs->setMaximumHeight(60);
    m_binderContatos->bind(obs, QStringLiteral("OBSERVACAO"));
    g->addWidget(new QLabel(QStringLiteral("Observação"), ficha), linha, 0);
    g->addWidget(obs, linha++, 1);

    // The photo: a click on it (or on "Foto...") loads a picture file into the contact.
    m_fotoContato = new QLabel(ficha);
    m_fotoContato->setObjectName(QStringLiteral("FotoContatoImagem"));
    m_fotoContato->setFixedSize(120, 140);
    m_fotoContato->setFrameShape(QFrame::Box);
    m_fotoContato->setAlignment(Qt::AlignCenter);
    m_fotoContato->setCursor(Qt::PointingHandCursor);
    // The label has no click signal; the window's eventFilter picks up the mouse release on it.
    m_fotoContato->installEventFilter(this);
    // The photo spans rows 0 to 5 of column 2, which is why the two buttons sit in rows 6 and 7.
    g->addWidget(m_fotoContato, 0, 2, 6, 1, Qt::AlignTop);
    auto *foto = new QPushButton(QStringLiteral("Foto..."), ficha);
    foto->setObjectName(QStringLiteral("FotoContato"));
    connect(foto, &QPushButton::clicked, this, [this] { protege([this] { m_logica->FotoContatoClick(); }); });
    g->addWidget(foto, 6, 2);
    auto *gravaContato = new QPushButton(QStringLiteral("Gravar Contato"), ficha);
    gravaContato->setObjectName(QStringLiteral("GravaContato"));
    connect(gravaContato, &QPushButton::clicked, this, [this] {
        protege([this] {
            // A click with no contact being edited does nothing, so GravaContato is not called
            // without pending changes.
            if (m_logica->Contatos.isEditing())
                m_logica->GravaContato();
        });
    });
    g->addWidget(gravaContato, 7, 2);
    // Twelve boxes, the birth date and the notes fill rows 0 to 13, so linha is 14 here: an empty
    // row that takes the spare height and keeps the boxes together at the top.
    g->setRowStretch(linha, 1);
    connect(&l.Contatos, &Dataset::rowChanged, this, &TCadastro_CliForWindow::mostraFotoContato);
    connect(&l.Contatos, &Dataset::currentRowChanged, this, &TCadastro_CliForWindow::mostraFotoContato);
    connect(&l.Contatos, &Dataset::reset, this, &TCadastro_CliForWindow::mostraFotoContato);
    return ficha;
}

// Redraws the photo from the FOTO column of the current contact. A closed or empty dataset, a
// missing column and bytes that are no readable picture all end in a null image, shown as the word
// "Foto".
void TCadastro_CliForWindow::mostraFotoContato()
{
    if (!m_fotoContato)
        return;
    const Dataset &ds = m_logica->Contatos;
    const Field *f = ds.active() && !ds.isEmpty() ? ds.findField("FOTO") : nullptr;
    const QImage figura = f ? QImage::fromData(f->value().toByteArray()) : QImage();
    if (figura.isNull()) {
        m_fotoContato->clear();
        m_fotoContato->setText(QStringLiteral("Foto"));
        return;
    }
    // The margin of 4 keeps the picture inside the frame: the 120 x 140 label leaves 116 x 136, so
    // a 300 x 300 photo is drawn at 116 x 116.
    m_fotoContato->setPixmap(QPixmap::fromImage(
        figura.scaled(m_fotoContato->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// Adds three pages and fills them with grids on the logic's datasets. It needs m_paginas and
// m_binder to exist already. The order of the calls does not decide the order of the tabs, since
// adicionaPagina sorts them by page number.
void TCadastro_CliForWindow::montaListas()
{
    using P = TCadastro_CliFor::Pagina;
    TCadastro_CliFor &l = *m_logica;

    QWidget *contatos = adicionaPagina(P::PaginaContatos, QStringLiteral("Contatos-F9"));
    auto *vc = new QVBoxLayout(contatos);
    auto *divisao = new QSplitter(Qt::Vertical, contatos);
    auto *pessoas = new QWidget(divisao);
    auto *hp = new QHBoxLayout(pessoas);
    hp->setContentsMargins(0, 0, 0, 0);
    // Kept as a member because the logic's focaCampo signal with "Contatos" moves the focus to
    // this grid.
    m_gradeContatos =
        gradeEditavel(pessoas, l.Contatos, {"NOME", "NASCIMENTO", "TELEFONE", "CELULAR", "EMAIL", "BAIRRO"}, "DBGrid1");
    hp->addWidget(m_gradeContatos, 1);
    hp->addWidget(montaFichaContato(pessoas));
    divisao->addWidget(pessoas);
    auto *log = new QWidget(divisao);
    auto *vl = new QVBoxLayout(log);
    vl->setContentsMargins(0, 0, 0, 0);
    vl->addWidget(new QLabel(QStringLiteral("  Descrição dos contatos efetuados"), log));
    vl->addWidget(gradeEditavel(log, l.ContatoPessoal, {"DESCRICAO", "DATAUSER1"}, "DBGrid2"));
    divisao->addWidget(log);
    vc->addWidget(divisao, 1);

    QWidget *produtos = adicionaPagina(P::PaginaProdutos, QStringLiteral("Produtos"));
    auto *vp = new QVBoxLayout(produtos);
    DBGrid *gradeProdutos = gradeEditavel(
        produtos, l.Produtos, {"PRODUTO", "A_NOME", "NOME", "MARCA", "APR", "PRECO", "DATA", "DESCONTO", "LIQUIDO"},
        "DBGrid3");
    vp->addWidget(gradeProdutos, 1);
    auto *bp = new QHBoxLayout;
    auto *comPreco = new QCheckBox(QStringLiteral("Com Preço"), produtos);
    comPreco->setObjectName(QStringLiteral("ComPreco"));
    // The logic learns of the option only when the box is toggled, so ComPreco keeps its own value
    // until then.
    connect(comPreco, &QCheckBox::toggled, this, [this](bool on) { m_logica->ComPreco = on; });
    auto *exportar = new QPushButton(QStringLiteral("Exportar"), produtos);
    exportar->setObjectName(QStringLiteral("BotaoExportar"));
    connect(exportar, &QPushButton::clicked, this,
            [this] { protege([this] { m_logica->BotaoExportarClick(); }); });
    auto *importar = new QPushButton(QStringLiteral("Importar"), produtos);
    importar->setObjectName(QStringLiteral("BotaoImportar"));
    connect(importar, &QPushButton::clicked, this,
            [this] { protege([this] { m_logica->BotaoImportarClick(); }); });
    bp->addWidget(comPreco);
    bp->addWidget(exportar);
    bp->addWidget(importar);
    bp->addStretch(1);
    vp->addLayout(bp);

    QWidget *contratos = adicionaPagina(P::PaginaContratos, QStringLiteral("Contratos"));
    auto *vt = new QVBoxLayout(contratos);
    DBGrid *g6 = gradeEditavel(contratos, l.MovCustoCLIFOR,
                               {"CONTRATO", "DIA", "CUSTOS", "A_NOME", "DEPTO", "A_NOME1", "VALOR", "EMAIL",
                                "TITULOEMAIL", "ISS"},
                               "DBGrid6");
    // These two columns must match the list in TeclasContratos: the cell button and the keys lead
    // to the same DBGrid6EditButtonClick.
    g6->setButtonColumns({QStringLiteral("CUSTOS"), QStringLiteral("DEPTO")});
    connect(g6, &DBGrid::buttonClicked, this,
            [this](const QString &campo) { protege([&] { m_logica->DBGrid6EditButtonClick(campo); }); });
    g6->installEventFilter(new TeclasContratos(g6, l));
    vt->addWidget(g6, 1);
    auto *total = new QLabel(contratos);
    total->setObjectName(QStringLiteral("TotalContratos"));
    total->setAlignment(Qt::AlignRight);
    // The label is the context of the connection, so the connection ends with the label and the
    // lambda cannot write to a deleted widget.
    connect(m_logica, &TCadastro_CliFor::mudou, total, [total, this] { total->setText(m_logica->TotalContratos); });
    vt->addWidget(total);
    vt->addWidget(new QLabel(QStringLiteral("Histórico padrão"), contratos));
    auto *historico = new QPlainTextEdit(contratos);
    historico->setObjectName(QStringLiteral("HISTORICOFIN"));
    historico->setMaximumHeight(80);
    // Bound through m_binder, so this text belongs to the partner's record and not to the current
    // row of the grid above it.
    m_binder->bind(historico, QStringLiteral("HISTORICOFIN"));
    vt->addWidget(historico);

    // Gives the logic a way to ask the user for a value without knowing the window. Only the kind
    // of lookup is filled in; a cancelled choice comes back as an invalid QVariant, which the
    // caller has to tell from a chosen value.
    l.consultaFin = [this](const QString &tipo) -> QVariant {
        const std::optional<QVariant> v = LookupProvider::current().choose(this, {tipo, {}, {}, {}, {}});
        return v ? *v : QVariant();
    };
}
