#include "issuing/TCad_SaidaGradeWindow.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"
#include "documento/GradeDocumentoWindow.h"
#include "estoque/TSelecionaLoteValidade.h"
#include "estoque/TSelecionaLoteValidadeDialog.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/EventosGrade.h"
#include "ui/FuncoesTela.h"
#include "ui/LinhaDaGrade.h"
#include "ui/LookupProvider.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace {

const QString kProduto = QStringLiteral("CODIGOMM");

// The grid's columns in order. The flag columns are computed from the product, so they are
// shown and never typed.
const ColunaGrade kColunas[] = {
    {"CODIGOMM", "Cod. Prod.", 9, false, false},
    {"A_NOME", "Descrição do Produto", 36, false, true},
    {"NOME", "Unidade", 7, false, true},
    {"QUANTIDADE", "Quant.", 7, false, false},
    {"MOSTRASALDO", "Saldo", 8, false, true},
    {"CUSTO", "Preço", 9, true, false},
    {"VALORTOTAL", "Valor Total", 10, true, true},
    {"CODIGOBARRA", "Rastreabilidade", 15, false, false},
    // A lot of the suppliers' usual length, in capitals, beside the cell's button.
    {"LOTE", "Lote", 16, false, false},
    {"VALIDADE", "Validade", 12, false, false},
    {"PVFATURA", "Fatura", 9, true, true},
    {"LOCALREAL", "Localização", 11, false, true},
    {"VALORSAIDA", "Valor Saída", 10, true, true},
    {"FALTA", "Falta", 4, false, false},
    {"CONTA", "Conta", 4, true, true},
    {"CONTROLADO", "CT", 3, false, true},
    {"ALTAVIGILANCIA", "Alta Vigilância", 12, false, true},
    {"PRESCRITOR", "Prescritor", 10, false, false},
    // The reorder point only decides the colour of the line.
    {"PONTOPEDIDO", "", 0, true, true},
};

// How a line is drawn: the company's stripes and selection colour, red or olive text for a
// balance at or below the reorder point, the product's name in bold, the flag columns as
// pictures, and "S" / "N" offered in the "Falta" column.
class DesenhoItem : public GradeZebradaDelegate {
public:
    DesenhoItem(DBGrid *grade, const QColor &listra, const QColor &selecao)
        : GradeZebradaDelegate(listra, selecao, grade), m_grade(grade)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString c = campo(index);
        for (const ColunaGrade &k : kColunas)
            if (c == QLatin1String(k.campo) && k.soLeitura)
                return nullptr;
        if (c == u"FALTA") {
            auto *lista = new QComboBox(parent);
            lista->setObjectName(QStringLiteral("ListaFalta"));
            lista->addItems({QStringLiteral("S"), QStringLiteral("N")});
            // A pick is the cell's value at once, as a typed cell's is when it is left.
            connect(lista, &QComboBox::activated, this, [this, lista] { emit const_cast<DesenhoItem *>(this)->commitData(lista); });
            return lista;
        }
        return GradeZebradaDelegate::createEditor(parent, option, index);
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *lista = qobject_cast<QComboBox *>(editor)) {
            lista->setCurrentIndex(lista->findText(index.data(Qt::EditRole).toString().trimmed()));
            return;
        }
        GradeZebradaDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *lista = qobject_cast<QComboBox *>(editor)) {
            if (lista->currentIndex() >= 0)
                model->setData(index, lista->currentText(), Qt::EditRole);
            return;
        }
        GradeZebradaDelegate::setModelData(editor, model, index);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString c = campo(index);
        if (c != u"CONTROLADO" && c != u"ALTAVIGILANCIA") {
            GradeZebradaDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        o.text.clear();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
        int icone = 0;
        if (c == u"ALTAVIGILANCIA")
            icone = texto(index, "ALTAVIGILANCIA") == u"S" ? 4 : 0;
        else
            icone = ItensSaida::IconeCT(texto(index, "ALTOCUSTO") == u"S", texto(index, "CONTROLADO") == u"S",
                                        texto(index, "ANTIBIOTICO") == u"S", texto(index, "CONSIGNADO") == u"S");
        if (icone > 0)
            painter->drawPixmap(option.rect.adjusted(1, 1, -1, -1), TCad_SaidaGradeWindow::Icone(icone));
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        GradeZebradaDelegate::initStyleOption(option, index);
        if (campo(index) == u"A_NOME")
            option->font.setBold(true);
        auto valor = [&](const char *nome) { return Convert::toDecimal(linha(index, nome)); };
        if (linha(index, "CODIGOMM").isNull())
            return;
        QColor cor;
        switch (ItensSaida::CorDoItem(valor("MOSTRASALDO"), valor("PONTOPEDIDO"))) {
        case ItensSaida::CorItem::Negativo:
            cor = Qt::red;
            break;
        case ItensSaida::CorItem::AbaixoDoPonto:
            cor = QColor(128, 128, 0);
            break;
        case ItensSaida::CorItem::Normal:
            return;
        }
        // On the selection colour a light tone of the same warning stays readable.
        const QColor clara = cor == QColor(Qt::red) ? QColor(255, 190, 190) : QColor(240, 240, 150);
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            option->palette.setColor(g, QPalette::Text, cor);
            option->palette.setColor(g, QPalette::HighlightedText, clara);
        }
    }

private:
    QString campo(const QModelIndex &index) const
    {
        const DatasetModel *m = m_grade->datasetModel();
        const Field *f = m ? m->fieldAt(index.column()) : nullptr;
        return f ? f->fieldName().toUpper() : QString();
    }
    // Any field of the line drawn, shown as a column or not.
    QVariant linha(const QModelIndex &index, const char *nome) const
    {
        Dataset *ds = m_grade->dataset();
        Field *f = ds ? ds->findField(QLatin1String(nome)) : nullptr;
        if (!f || !ds->active() || index.row() >= ds->rowCount())
            return {};
        try {
            return ds->valueAt(index.row(), *f);
        } catch (...) {
            return {};
        }
    }
    QString texto(const QModelIndex &index, const char *nome) const { return linha(index, nome).toString().trimmed(); }

    DBGrid *m_grade;
};

} // namespace

QPixmap TCad_SaidaGradeWindow::Icone(int numero)
{
    static const std::array<QPixmap, 5> icones = [] {
        std::array<QPixmap, 5> r;
        // A round badge with a letter: red "C" controlled, green "A" antibiotic, blue "Cs"
        // consigned, amber "!" high cost or high vigilance.
        const struct {
            QColor cor;
            const char *letra;
        } tipos[] = {{Qt::transparent, ""},
                     {QColor(200, 30, 30), "C"},
                     {QColor(20, 140, 60), "A"},
                     {QColor(30, 80, 200), "Cs"},
                     {QColor(230, 150, 0), "!"}};
        for (int i = 0; i < 5; ++i) {
            QPixmap pm(32, 32);
            pm.fill(Qt::transparent);
            if (i > 0) {
                QPainter p(&pm);
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(QPen(tipos[i].cor.darker(140), 2));
                p.setBrush(tipos[i].cor);
                p.drawEllipse(QRectF(2, 2, 28, 28));
                QFont f = p.font();
                f.setBold(true);
                f.setPixelSize(i == 3 ? 14 : 18);
                p.setFont(f);
                p.setPen(Qt::white);
                p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QLatin1String(tipos[i].letra));
            }
            r[i] = pm;
        }
        return r;
    }();
    return icones[std::clamp(numero, 0, 4)];
}

TCad_SaidaGradeWindow::TCad_SaidaGradeWindow(TCad_Saida &logica, QWidget *parent) : QWidget(parent), m_logica(logica)
{
    Dataset &ds = m_logica.Saida2;
    ds.fieldByName(kProduto).setDisplayFormat(QStringLiteral("0"));
    m_linhas = new GradeDocumentoWindow(ds, kColunas, this);
    m_grade = m_linhas->grade();
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setButtonColumns({kProduto, QStringLiteral("LOTE"), QStringLiteral("VALIDADE"), QStringLiteral("PRESCRITOR")});
    // The product's name takes the room the other columns leave.
    m_grade->horizontalHeader()->setSectionResizeMode(m_grade->datasetModel()->columnOf(QStringLiteral("A_NOME")),
                                                      QHeaderView::Stretch);

    // The kit's grid wears the company's stripes and selection colour; the lines keep them.
    QColor listra = GradeZebradaDelegate::corDaLinha(0, QColor(0xEC, 0xEC, 0xEC));
    QColor selecao = palette().color(QPalette::Highlight);
    if (auto *z = qobject_cast<GradeZebradaDelegate *>(m_grade->itemDelegate())) {
        listra = z->CorDBGrid();
        selecao = z->CorSelecao();
    }
    QAbstractItemDelegate *anterior = m_grade->itemDelegate();
    m_grade->setItemDelegate(new DesenhoItem(m_grade, listra, selecao));
    if (anterior && anterior->parent() == m_grade)
        anterior->deleteLater();

    new Escuta(m_grade, [this](QEvent *e) {
        if (e->type() == QEvent::KeyPress)
            return tecla(static_cast<QKeyEvent *>(e));
        // A dialog or menu opened from the grid (lots, products, physicians) does not leave it:
        // saving then would refuse the line the dialog is about to complete.
        if (saiuDaGrade(m_grade, e))
            protege([this] { m_logica.Itens.SaiDaGrade(); });
        return false;
    });
    connect(m_grade, &DBGrid::buttonClicked, this, [this](const QString &campo) {
        protege([this, campo] {
            const auto acao = ItensSaida::AcaoDoBotao(campo, temProduto());
            if (acao == ItensSaida::AcaoGrade::ConsultaProduto && m_logica.Estado().impresso)
                return;
            executa(acao, {});
        });
    });
    m_grade->horizontalHeader()->setSectionsClickable(true);
    connect(m_grade->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { protege([this, coluna] { ordena(coluna); }); });

    // A cell editor open counts as a line being written when the exit is closed.
    m_logica.ItemEmEdicao = [grade = QPointer<DBGrid>(m_grade)] {
        const QWidget *foco = QApplication::focusWidget();
        return grade && foco && grade->viewport()->isAncestorOf(foco);
    };

    QHBoxLayout *ferramentas = m_linhas->ferramentas();
    auto botao = [this](const QString &texto, const QString &nome, std::function<void()> acao) {
        return m_linhas->botao(texto, nome, std::move(acao));
    };
    // A new line is typed from its product, whatever column the last one ended on.
    m_novo = botao(QStringLiteral("Novo Item"), QStringLiteral("BotaoNovoItem"), [this] { m_linhas->novaLinha(kProduto); });
    m_gravar = botao(QStringLiteral("Gravar Item"), QStringLiteral("BotaoGravarItem"), [&ds] {
        if (ds.active() && ds.isEditing())
            ds.post();
    });
    m_apagar = botao(QStringLiteral("Apagar Item"), QStringLiteral("BotaoApagarItem"),
                     [this] { m_linhas->apagaLinha(QStringLiteral("Deseja Apagar Item do Lançamento?")); });
    m_ajuda = botao(QStringLiteral("Ajuda"), QStringLiteral("BotaoAjuda"), [this] { ajuda(); });
    ferramentas->addStretch(1);
    ferramentas->addWidget(new QLabel(QStringLiteral("Custo"), this));
    m_custo = new QLabel(QStringLiteral("0,00"), this);
    m_custo->setObjectName(QStringLiteral("LabelCusto"));
    m_custo->setToolTip(QStringLiteral("Duplo clique: custo total da saída"));
    new Escuta(m_custo, [this](QEvent *e) {
        if (e->type() != QEvent::MouseButtonDblClick)
            return false;
        protege([this] { calculaCusto(); });
        return true;
    });
    ferramentas->addWidget(m_custo);
    connect(&ds, &Dataset::stateChanged, this, [this] { mostraBotoes(); });
    mostraBotoes();

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(m_linhas, 1);
}

void TCad_SaidaGradeWindow::mostraBotoes()
{
    const Dataset &ds = m_logica.Saida2;
    const bool editando = ds.active() && ds.isEditing();
    m_novo->setEnabled(!editando);
    m_apagar->setEnabled(!editando);
    m_gravar->setEnabled(editando);
}

void TCad_SaidaGradeWindow::mostraColuna(const QString &campo, bool visivel)
{
    const int c = m_grade->datasetModel()->columnOf(campo);
    if (c < 0)
        return;
    if (campo.toUpper() == u"PVFATURA" && m_logica.Itens.PVFaturaVisivel != visivel) {
        m_logica.Itens.PVFaturaVisivel = visivel;
        m_grade->viewport()->update();
    }
    m_grade->setColumnHidden(c, !visivel);
}

void TCad_SaidaGradeWindow::calculaCusto()
{
    if (!m_logica.Saida1.active() || m_logica.Saida1.isEmpty())
        return;
    m_custo->setText(m_logica.Itens.CustoTotal().toBrString(2));
}

QString TCad_SaidaGradeWindow::colunaAtual() const
{
    const int c = m_grade->currentIndex().column();
    const Field *f = c >= 0 && m_grade->datasetModel() ? m_grade->datasetModel()->fieldAt(c) : nullptr;
    return f ? f->fieldName().toUpper() : QString();
}

bool TCad_SaidaGradeWindow::temProduto() const
{
    const Dataset &ds = m_logica.Saida2;
    if (!ds.active() || (ds.isEmpty() && !ds.isEditing()))
        return false;
    const Field &f = ds.fieldByName(kProduto);
    return !f.isNull() && f.asLargeInt() != 0;
}

// A lookup's answer goes into the line, put into edit first when it was browsed.
void TCad_SaidaGradeWindow::poeNaLinha(const QString &campo, const QVariant &valor)
{
    Dataset &l = m_logica.Saida2;
    if (!l.isEditing())
        l.isEmpty() ? l.append() : l.edit();
    l.fieldByName(campo).setValue(valor);
}

// Opens what the key or the button of the current column asks for and puts its answer in the line.
void TCad_SaidaGradeWindow::executa(ItensSaida::AcaoGrade acao, const QString &inicio)
{
    if (!m_logica.Saida2.active())
        return;
    switch (acao) {
    case ItensSaida::AcaoGrade::ConsultaProduto:
        consultaProduto(inicio);
        break;
    case ItensSaida::AcaoGrade::ConsultaMedico:
        consultaMedico(inicio);
        break;
    case ItensSaida::AcaoGrade::EscolhaLote:
        escolheLote();
        break;
    case ItensSaida::AcaoGrade::Nenhuma:
        break;
    }
}

// The product lookup of this workstation: per cost centre, or the product list whose lots grid
// shows in stocks that trace lots by hand (then the lot picked there comes with the product).
void TCad_SaidaGradeWindow::consultaProduto(const QString &inicio)
{
    const Dataset &l = m_logica.Saida2;
    const bool vazia = l.isEmpty() && !l.isEditing();
    const QVariant atual = vazia ? QVariant() : l.fieldByName(kProduto).value();
    const QString tipo = m_logica.Itens.ConsultaProdutoPorCCusto() ? QStringLiteral("ProdutosCC") : QStringLiteral("ProdutosLote");
    const auto escolhido = LookupProvider::current().choose(this, LookupRequest{tipo, {}, inicio, atual, {}});
    if (!escolhido)
        return;
    if (escolhido->typeId() != QMetaType::QVariantMap) {
        poeNaLinha(kProduto, *escolhido);
        return;
    }
    const QVariantMap r = escolhido->toMap();
    poeNaLinha(kProduto, r.value(QStringLiteral("NUMERO")));
    if (!r.value(QStringLiteral("LOTE")).toString().trimmed().isEmpty())
        poeNaLinha(QStringLiteral("LOTE"), r.value(QStringLiteral("LOTE")));
    if (r.contains(QStringLiteral("VALIDADE")))
        poeNaLinha(QStringLiteral("VALIDADE"), r.value(QStringLiteral("VALIDADE")));
}

void TCad_SaidaGradeWindow::consultaMedico(const QString &inicio)
{
    const Dataset &l = m_logica.Saida2;
    const bool vazia = l.isEmpty() && !l.isEditing();
    const QVariant atual = vazia ? QVariant() : l.fieldByName("PRESCRITOR").value();
    if (auto escolhido = LookupProvider::current().choose(this, LookupRequest{QStringLiteral("Medicos"), {}, inicio, atual, {}}))
        poeNaLinha(QStringLiteral("PRESCRITOR"), *escolhido);
}

// The batches of the line's product, the line's unit over the list.
void TCad_SaidaGradeWindow::escolheLote()
{
    Dataset &l = m_logica.Saida2;
    if (!temProduto())
        return;
    if (!m_lotes)
        m_lotes = new TSelecionaLoteValidadeDialog(this);
    m_lotes->prepara(int(l.fieldByName(kProduto).asLargeInt()), l.fieldByName("NOME").asString());
    if (m_lotes->exec() != QDialog::Accepted)
        return;
    QString lote;
    QDate validade;
    if (!m_lotes->logica()->escolha(lote, validade))
        return;
    if (!lote.trimmed().isEmpty())
        poeNaLinha(QStringLiteral("LOTE"), lote);
    if (validade.isValid())
        poeNaLinha(QStringLiteral("VALIDADE"), validade);
}

// Insert: a kit chosen with its count adds the kit's items that many times as plain lines.
void TCad_SaidaGradeWindow::incluiKit()
{
    if (!escolheKit)
        return;
    const auto escolha = escolheKit(this);
    if (!escolha)
        return;
    const auto [kit, vezes] = *escolha;
    if (!ItensSaida::KitQuantidadeValida(vezes))
        return;
    m_logica.Itens.IncluiItensKit(m_logica.Itens.ItensDoKit(kit), vezes);
}

// "Ajuda": the product of a line being written, from the list this workstation uses.
void TCad_SaidaGradeWindow::ajuda()
{
    Dataset &l = m_logica.Saida2;
    if (colunaAtual() != kProduto || !l.active() || !l.isEditing())
        return;
    if (m_logica.Itens.ConsultaProdutoPorCCusto()) {
        consultaProduto({});
        return;
    }
    const QVariant atual = l.fieldByName(kProduto).value();
    if (const auto escolhido = LookupProvider::current().choose(this, LookupRequest{QStringLiteral("MatMed"), {}, {}, atual, {}}))
        poeNaLinha(kProduto, *escolhido);
}

// A title click orders the lines by that column, descending and ascending in turn.
void TCad_SaidaGradeWindow::ordena(int coluna)
{
    Dataset &l = m_logica.Saida2;
    const Field *f = m_grade->datasetModel()->fieldAt(coluna);
    if (!f || !l.active() || l.isEditing())
        return;
    m_logica.Itens.OrdenaPorColuna(f->fieldName());
}

bool TCad_SaidaGradeWindow::tecla(QKeyEvent *event)
{
    Dataset &ds = m_logica.Saida2;
    const int k = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (k == Qt::Key_Insert && !ctrl) {
        if (ds.active() && !ds.isEditing())
            protege([this] { incluiKit(); });
        return true;
    }
    if (k == Qt::Key_Delete && ctrl) {
        protege([&ds] { apagaLinhaPerguntando(ds, QStringLiteral("Excluir o item?")); });
        return true;
    }
    // Enter outside a cell editor saves the line being typed. In an editor it only ends the
    // cell: the editor hands its text over after this key, and saving now would lose it.
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && ds.active() && ds.isEditing()) {
        if (!m_grade->viewport()->isAncestorOf(QApplication::focusWidget()))
            protege([&ds] { ds.post(); });
        return true;
    }
    // A number typed into an exit without lines (a product code, or a barcode reader's first
    // reading) begins the first line in the product column, as the other lines begin.
    if (k >= Qt::Key_0 && k <= Qt::Key_9 && !ctrl && ds.active() && !ds.isEditing() && ds.isEmpty()) {
        bool comecou = false;
        protege([&] {
            ds.append();
            comecou = ds.isEditing();
        });
        if (comecou)
            m_grade->setCurrentIndex(m_grade->model()->index(ds.currentRow(), m_grade->datasetModel()->columnOf(kProduto)));
        return !comecou;
    }
    if (colunaAtual() == u"CODIGOBARRA")
        return false;
    if (k == Qt::Key_F4) {
        protege([this, &ds] {
            QString codigo;
            if (!Prompter::current().input(QStringLiteral("Cód Público"), QStringLiteral("Código"), codigo) || !ds.active() ||
                codigo.trimmed().isEmpty())
                return;
            if (!ds.isEditing() && ds.isEmpty())
                ds.append();
            m_logica.Itens.ProdutoDoCodPublico(codigo.trimmed());
        });
        return true;
    }
    const bool letra = k >= Qt::Key_A && k <= Qt::Key_Z && !ctrl && !(event->modifiers() & Qt::AltModifier);
    if (k != Qt::Key_F1 && !letra)
        return false;
    const QString coluna = colunaAtual();
    const auto acao = ItensSaida::AcaoDaTecla(coluna, k == Qt::Key_F1, temProduto());
    // Letters in the lot, expiry and shortage columns are typed text.
    if (acao == ItensSaida::AcaoGrade::Nenhuma)
        return false;
    const QString inicio = letra ? event->text() : QString();
    protege([this, acao, inicio] { executa(acao, inicio); });
    return true;
}
