/*
 * Builds the modal dialog that shows the prescription and writes the user's two choices back to
 * the shared TMostraPrescricao. Instala sets the callback that Mostra calls, which makes a new
 * dialog for each use. Showing it runs FormActivate and then mostraDados, which fills the labels
 * and combo boxes from the datasets, while the grids are bound to theirs directly. From then on a
 * change in either combo goes straight into CCusto or Tratamento, so the choice is kept after the
 * widgets are gone.
 */
#include "documento/TMostraPrescricaoWindow.h"

#include "base/ControleDeErro.h"
#include "documento/TMostraPrescricao.h"
#include "ui/DBGrid.h"
#include "ui/FuncoesTela.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// The captions are stored on the datasets' fields, not on the grids, so they belong to the shared
// object and are set again for each dialog built.
void titulos(Dataset &ds, std::initializer_list<std::pair<const char *, const char *>> nomes)
{
    for (const auto &[campo, titulo] : nomes)
        ds.addField(QLatin1String(campo)).setDisplayLabel(QString::fromUtf8(titulo));
}

// A closed or empty dataset, or an unknown field, gives empty text, so the header stays blank
// instead of failing. displayText() is used so that A_DATAFAT, for one, follows its dd/mm/yyyy
// format.
QString texto(Dataset &ds, const char *campo)
{
    if (!ds.active() || ds.isEmpty())
        return {};
    const Field *f = ds.findField(QLatin1String(campo));
    return f ? f->displayText() : QString();
}

} // namespace

TMostraPrescricaoWindow::TMostraPrescricaoWindow(TMostraPrescricao &logica, QWidget *parent)
    : QDialog(parent), m_logica(logica)
{
    setObjectName(QStringLiteral("TMostraPrescricao"));
    setWindowTitle(QStringLiteral("Dados da Prescrição Médica"));
    titulos(logica.NotaMed2, {{"A_KITS", "Kits"}, {"MEDICAMENT", "Item que foi descrito pelo profissional "},
                              {"QUANTIDADE", "Quantidade"}, {"POSOLOGIA", "Posologia"}, {"PRESCRICAO", "Dispensa Unitário?"},
                              {"SENECESSARIO", "Se Necessário"}, {"SUSPENSO", "Suspenso"}});
    titulos(logica.Pacote2, {{"CODIGOMM", "Codigo"}, {"A_NOME", "Descrição"}, {"QUANTIDADE", "Quant."}, {"COBRAR", "Cobrar?"},
                             {"MULTIDOSE", "Multidose"}});
    titulos(logica.NotaMed12, {{"SOLUCAO", "Solução"}, {"APRESENTACAO", "Apresentação"}, {"ELETROLITO", "Eletrolito"},
                               {"EQUIPO", "Equipo"}, {"LIVRO", "Aprazamento"}, {"QUANTIDADE", "Quant."},
                               {"SUSPENSO", "Suspenso?"}, {"OBS", "Observação"}});

    m_paciente = new QLabel(this);
    m_paciente->setObjectName(QStringLiteral("NomePaciente"));
    m_paciente->setStyleSheet(QStringLiteral("font-weight: bold; padding: 4px; background: #DAF1FE;"));
    m_data = new QLabel(this);
    m_rotuloTratamento = new QLabel(QStringLiteral("Tratamento"), this);
    m_tratamento = new QComboBox(this);
    m_tratamento->setObjectName(QStringLiteral("w_tratamento1"));
    m_ccusto = new QComboBox(this);
    m_ccusto->setObjectName(QStringLiteral("w_CCusto"));
    m_ccusto->setToolTip(QStringLiteral("Centro de Custo"));
    m_ccusto->setMaxVisibleItems(14);
    // Ctrl+Del empties either choice.
    for (QComboBox *c : {m_tratamento, m_ccusto}) {
        // WidgetShortcut limits the key to the combo that has the focus. Index -1 then reaches the
        // currentIndexChanged handlers below, which store a null choice.
        auto *limpa = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), c, nullptr, nullptr, Qt::WidgetShortcut);
        connect(limpa, &QShortcut::activated, c, [c] { c->setCurrentIndex(-1); });
    }
    // The item's data, not its text, is the key stored; BitBtn1Click later parses it as a number.
    connect(m_ccusto, &QComboBox::currentIndexChanged, this, [this](int i) { m_logica.CCusto = i < 0 ? QVariant() : m_ccusto->itemData(i); });
    connect(m_tratamento, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_logica.Tratamento = i < 0 ? QVariant() : m_tratamento->itemData(i); });

    auto *cabecalho = new QFormLayout;
    cabecalho->addRow(QStringLiteral("Data"), m_data);
    cabecalho->addRow(m_rotuloTratamento, m_tratamento);
    cabecalho->addRow(QStringLiteral("Saida para Centro de Custos"), m_ccusto);
    auto *prontuario = new QGroupBox(QStringLiteral(" Prontuário "), this);
    m_prontuario = new QLabel(prontuario);
    (new QVBoxLayout(prontuario))->addWidget(m_prontuario);

    // The grid works on the dataset itself, not on a copy: NotaMed2's current row in the kits grid
    // decides what Pacote2 lists in the items grid.
    const auto grade = [this](Dataset &ds, const QStringList &colunas, const char *nome) {
        auto *g = new DBGrid(this);
        g->setObjectName(QLatin1String(nome));
        g->setReadOnly(true);
        g->setDataset(&ds);
        g->setColumns(colunas);
        PintaGradeZebrada(*g);
        return g;
    };
    auto *kits = new QGroupBox(QStringLiteral("Solicitação de Itens por Kits via Prescrição Médica"), this);
    (new QVBoxLayout(kits))
        ->addWidget(grade(logica.NotaMed2,
                          {QStringLiteral("A_KITS"), QStringLiteral("MEDICAMENT"), QStringLiteral("QUANTIDADE"), QStringLiteral("POSOLOGIA"),
                           QStringLiteral("PRESCRICAO"), QStringLiteral("SENECESSARIO"), QStringLiteral("SUSPENSO")},
                          "DbGrid1"));
    auto *itens = new QGroupBox(QStringLiteral("Itens que compoe o Kit Selecionado"), this);
    (new QVBoxLayout(itens))
        ->addWidget(grade(logica.Pacote2,
                          {QStringLiteral("CODIGOMM"), QStringLiteral("A_NOME"), QStringLiteral("QUANTIDADE"), QStringLiteral("COBRAR"),
                           QStringLiteral("MULTIDOSE")},
                          "DBGrid2"));
    auto *solucoes = new QGroupBox(QStringLiteral("Soluções para Venoclises"), this);
    (new QVBoxLayout(solucoes))
        ->addWidget(grade(logica.NotaMed12,
                          {QStringLiteral("SOLUCAO"), QStringLiteral("APRESENTACAO"), QStringLiteral("ELETROLITO"), QStringLiteral("EQUIPO"),
                           QStringLiteral("LIVRO"), QStringLiteral("QUANTIDADE"), QStringLiteral("SUSPENSO"), QStringLiteral("OBS")},
                          "DBGrid3"));

    // One container for both buttons, so mostraDados can show or hide them together according to
    // PainelBotoes.
    m_botoes = new QWidget(this);
    auto *continua = new QPushButton(QStringLiteral("&Continuar Dispensando"), m_botoes);
    continua->setObjectName(QStringLiteral("BitBtn1"));
    auto *cancela = new QPushButton(QStringLiteral("Cancelar"), m_botoes);
    cancela->setObjectName(QStringLiteral("BitBtn2"));
    auto *lb = new QHBoxLayout(m_botoes);
    lb->addStretch(1);
    lb->addWidget(continua);
    lb->addWidget(cancela);
    // A false result leaves the dialog open after the warning, so the user can pick a cost centre
    // and try again; only a valid one closes it as Accepted.
    connect(continua, &QPushButton::clicked, this, [this] {
        if (m_logica.BitBtn1Click())
            accept();
    });
    connect(cancela, &QPushButton::clicked, this, &QDialog::reject);

    auto *topo = new QHBoxLayout;
    topo->addLayout(cabecalho, 1);
    topo->addWidget(prontuario, 1);
    auto *l = new QVBoxLayout(this);
    l->addWidget(m_paciente);
    l->addLayout(topo);
    l->addWidget(kits, 2);
    l->addWidget(itens, 1);
    l->addWidget(solucoes, 1);
    l->addWidget(m_botoes);
    resize(900, 680);
}

// The dialog lives on the stack for one exec() and is destroyed before the caller goes on; the
// choices survive in logica. Mostra gets true only for Accepted, so Cancelar, Esc and closing the
// window all give false.
void TMostraPrescricaoWindow::Instala()
{
    TMostraPrescricao::MostraJanela = [](TMostraPrescricao &logica) {
        TMostraPrescricaoWindow janela(logica, QApplication::activeWindow());
        return janela.exec() == QDialog::Accepted;
    };
}

void TMostraPrescricaoWindow::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // FormActivate has to run first: mostraDados reads the datasets it opens and the NomePaciente,
    // TratamentoVisivel and CCusto it sets.
    protege([this] {
        m_logica.FormActivate();
        mostraDados();
    });
}

void TMostraPrescricaoWindow::mostraDados()
{
    TMostraPrescricao &l = m_logica;
    m_botoes->setVisible(l.PainelBotoes);
    m_paciente->setText(l.NomePaciente);
    m_data->setText(texto(l.Prescricao, "DATAHORA"));
    // The seven values go in one arg() call, so a percent sign followed by a digit inside a value
    // is not taken for another placeholder.
    m_prontuario->setText(QStringLiteral("Atendimento: %1\nData de Admissão: %2   Hora: %3\nMedico Responsável: %4\nCID: %5\n"
                                         "Codigo Principal: %6\nConvênio: %7")
                              .arg(texto(l.CPS1, "CODIGOCPS"), texto(l.CPS1, "A_DATAFAT"), texto(l.CPS1, "A_HORA"),
                                   texto(l.CPS1, "NOMEMEDICO"), texto(l.CPS1, "A_CID"), texto(l.CPS1, "PRINCIPAL"),
                                   texto(l.CPS1, "NOMECONVENIO")));
    m_rotuloTratamento->setVisible(l.TratamentoVisivel);
    m_tratamento->setVisible(l.TratamentoVisivel);
    {
        // clear() and the first addItem() change the current index; unblocked, those signals would
        // overwrite Tratamento before it is used below to restore the selection.
        const QSignalBlocker b(m_tratamento);
        m_tratamento->clear();
        // FormActivate leaves Inter2 closed when treatments are not in use, and the hidden combo
        // then stays empty.
        if (l.Inter2.active())
            for (l.Inter2.first(); !l.Inter2.eof(); l.Inter2.next())
                m_tratamento->addItem(texto(l.Inter2, "NOME") + QStringLiteral("  ") + texto(l.Inter2, "A_DATA"),
                                      l.Inter2.fieldByName("TRATAMENTO").value());
        m_tratamento->setCurrentIndex(l.Tratamento.isNull() ? -1 : m_tratamento->findData(l.Tratamento));
    }
    {
        const QSignalBlocker b(m_ccusto);
        m_ccusto->clear();
        l.CCustos.close();
        l.CCustos.open();
        for (l.CCustos.first(); !l.CCustos.eof(); l.CCustos.next())
            m_ccusto->addItem(texto(l.CCustos, "A_NOME"), l.CCustos.fieldByName("CCUSTO").value());
        // Keys are compared as trimmed text, so a bed's "12 " finds the item whose key is the
        // number 12, which a direct comparison of the values could miss. A null CCusto ends the
        // loop at once, and without a match nothing is selected.
        int i = -1;
        for (int k = 0; k < m_ccusto->count() && !l.CCusto.isNull(); ++k)
            if (m_ccusto->itemData(k).toString().trimmed() == l.CCusto.toString().trimmed())
                i = k;
        m_ccusto->setCurrentIndex(i);
    }
    // Goes back to the first kit line, so the items grid starts with that kit's contents.
    if (l.NotaMed2.active())
        l.NotaMed2.first();
}
