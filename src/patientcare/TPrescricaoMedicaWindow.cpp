/*
 * Builds the prescription list's screen and passes its events to a TPrescricaoMedica that it owns.
 * The dates and type boxes start from that object's defaults and are copied back by leControles()
 * when a button is pressed, not while they are edited. The grid is bound straight to the object's
 * dataset, so locating a number, validating and printing share one current row. The images tab is
 * optional, and mostraDados() fills it for the current prescriber only while it is in front.
 */
#include "patientcare/TPrescricaoMedicaWindow.h"

#include "base/ControleDeErro.h"
#include "core/TSGBD.h"
#include "patientcare/TPrescricaoMedica.h"
#include "ui/DBGrid.h"
#include "ui/FuncoesTela.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TPrescricaoMedicaWindow::TPrescricaoMedicaWindow(QWidget *parent) : DocumentoWindow(parent)
{
    // Created before the controls, because the date boxes, the type boxes and the grid take their
    // starting values or their dataset from it.
    m_logica = std::make_unique<TPrescricaoMedica>();
    setWindowTitle(QStringLiteral("Relação de Prescrições Medicas"));

    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("N° Prescrição"), this));
    m_prescricao = new QLineEdit(this);
    m_prescricao->setMaximumWidth(110);
    topo->addWidget(m_prescricao);
    auto *periodo = new QGroupBox(QStringLiteral(" Intervalo de Data "), this);
    auto *datas = new QHBoxLayout(periodo);
    m_de = new QDateEdit(m_logica->w_Data1, periodo);
    m_ate = new QDateEdit(m_logica->w_Data2, periodo);
    for (QDateEdit *d : {m_de, m_ate}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    datas->addWidget(new QLabel(QStringLiteral("De"), periodo));
    datas->addWidget(m_de);
    datas->addWidget(new QLabel(QStringLiteral("Até"), periodo));
    datas->addWidget(m_ate);
    topo->addWidget(periodo);
    m_eletivo = new QCheckBox(QStringLiteral("Eletivo"), this);
    m_emergencia = new QCheckBox(QStringLiteral("Emergência"), this);
    m_internamento = new QCheckBox(QStringLiteral("Internamento"), this);
    m_eletivo->setChecked(m_logica->Eletivo);
    m_emergencia->setChecked(m_logica->Emergencia);
    m_internamento->setChecked(m_logica->Internamento);
    for (QCheckBox *c : {m_eletivo, m_emergencia, m_internamento})
        topo->addWidget(c);
    auto *processa = new QPushButton(QStringLiteral("&Processar Consulta"), this);
    topo->addWidget(processa);
    auto *imprime = new QPushButton(QStringLiteral("&Imprimir Prescrição"), this);
    topo->addWidget(imprime);
    m_direto = new QCheckBox(this);
    m_direto->setToolTip(QStringLiteral("Direto p/ Impressora"));
    topo->addWidget(m_direto);
    topo->addStretch();

    m_abas = new QTabWidget(this);
    m_grade = new DBGrid(m_abas);
    m_grade->setReadOnly(true);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setColumns({QStringLiteral("A_NOTAMED"), QStringLiteral("CODIGOCPS"), QStringLiteral("NOMEPACIENTE"),
                         QStringLiteral("DATAHORA"), QStringLiteral("A_NOME"), QStringLiteral("TIPO"),
                         QStringLiteral("IMPRESSO"), QStringLiteral("LEITO"), QStringLiteral("FARMACIA_OK"),
                         QStringLiteral("FARMACIAUSER_OK")});
    m_grade->setDataset(&m_logica->NotaMed);
    PintaGradeZebrada(*m_grade);
    PintaTituloGrade(*m_grade);
    m_abas->addTab(m_grade, QStringLiteral("Prescrição"));
    // The hook is tested once, here, so it must be set before the window is built. Without it
    // there is no tab, and mostraDados() returns at its m_imagens test.
    if (mostraImagens) {
        m_imagens = new QWidget(m_abas);
        m_abas->addTab(m_imagens, QStringLiteral("Imagens"));
        // Filling waits until the tab comes to the front. The signal also fires on going back to
        // the list, where mostraDados() does nothing.
        connect(m_abas, &QTabWidget::currentChanged, this, [this] { mostraDados(); });
    }
    // Locating a number or processing again moves the list while the tab may be shown.
    ligaDocumento(m_logica->NotaMed, nullptr);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(m_abas, 1);

    connect(processa, &QPushButton::clicked, this, [this] {
        // The query parameters are set from the logic object's fields, so the controls must be
        // copied before the handler runs.
        leControles();
        protege([this] { m_logica->w_ProcessaClick(); });
    });
    connect(imprime, &QPushButton::clicked, this, [this, imprime] {
        // Needed here for the printer choice. The dates and types are copied too, but the query is
        // not run again, so the print still takes the list's current row.
        leControles();
        // The list cannot change under the print.
        m_grade->setEnabled(false);
        // The button is held as well, so a second click cannot start another print while the first
        // is under way, for example with the signature question open.
        imprime->setEnabled(false);
        protege([this] { m_logica->w_ImprimeClick(); });
        m_grade->setEnabled(true);
        imprime->setEnabled(true);
    });
    // The signal comes on Enter as well as on leaving the box, so either one moves the list.
    connect(m_prescricao, &QLineEdit::editingFinished, this,
            [this] { protege([this] { m_logica->w_PrescricaoExit(m_prescricao->text()); }); });
    // The clicked index is not passed on: the handler works on the dataset's current row.
    connect(m_grade, &QAbstractItemView::doubleClicked, this, [this] { protege([this] { m_logica->DBGrid1DblClick(); }); });
}

// Defaulted here, where TPrescricaoMedica is a complete type, as deleting m_logica requires.
TPrescricaoMedicaWindow::~TPrescricaoMedicaWindow() = default;

void TPrescricaoMedicaWindow::mostraDados()
{
    // The frame's list is read only while its tab is shown.
    if (!m_imagens || m_abas->currentWidget() != m_imagens)
        return;
    // An empty key means the list is closed or has no rows; the images are then closed, if that
    // hook is set, so that an earlier prescriber's pictures are not left under an empty list.
    const QString chave = m_logica->ChaveImagens();
    if (!chave.isEmpty())
        protege([&] { mostraImagens(m_imagens, chave); });
    else if (fechaImagens)
        fechaImagens(m_imagens);
}

void TPrescricaoMedicaWindow::leControles()
{
    m_logica->w_Data1 = m_de->date();
    m_logica->w_Data2 = m_ate->date();
    m_logica->Eletivo = m_eletivo->isChecked();
    m_logica->Emergencia = m_emergencia->isChecked();
    m_logica->Internamento = m_internamento->isChecked();
    m_logica->DiretoImpressora = m_direto->isChecked();
}
