/*
 * Lays out the search fields and the grid, and turns clicks into calls on one Tprescricaoquimio.
 * Typed values travel to the logic object only when the query button is pressed; its dataset then
 * feeds the grid, and the grid's current row serves the label and the web page. Each action runs
 * inside protege, and a completed label goes to the preview window.
 */
#include "patientcare/TprescricaoquimioWindow.h"

#include "base/ControleDeErro.h"
#include "core/TSGBD.h"
#include "patientcare/Tprescricaoquimio.h"
#include "report/ReportPreviewWindow.h"
#include "ui/DBGrid.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TprescricaoquimioWindow::TprescricaoquimioWindow(QWidget *parent) : QDialog(parent)
{
    // Must exist before the controls are built: the date field takes its initial value from it and
    // the grid is bound to its dataset.
    m_logica = std::make_unique<Tprescricaoquimio>();
    setWindowTitle(QStringLiteral("Pacientes da Quimioterapia"));
    resize(1100, 600);

    auto *painel = new QLabel(QStringLiteral("Pacintes da Quimioterapia (Prescrição)"), this);
    painel->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px"));
    auto *topo = new QHBoxLayout;
    auto *grupo = new QGroupBox(QStringLiteral(" Intervalo de Data "), this);
    auto *g = new QHBoxLayout(grupo);
    g->addWidget(new QLabel(QStringLiteral("Data"), grupo));
    m_data = new QDateEdit(m_logica->Data, grupo);
    // The logic object's default day lies inside this range, so the field shows it unchanged.
    m_data->setDateRange({2020, 1, 1}, {2030, 12, 31});
    m_data->setCalendarPopup(true);
    m_data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    g->addWidget(m_data);
    topo->addWidget(grupo);
    topo->addWidget(new QLabel(QStringLiteral("Nome completo do Paciente"), this));
    m_nome = new QLineEdit(this);
    topo->addWidget(m_nome, 1);
    topo->addWidget(new QLabel(QStringLiteral("N° do Atendimento"), this));
    m_atendimento = new QLineEdit(this);
    m_atendimento->setMaximumWidth(100);
    topo->addWidget(m_atendimento);
    auto *processa = new QPushButton(QStringLiteral("Processar Consulta"), this);
    auto *etiqueta = new QPushButton(QStringLiteral("Imprimir Etiqueta"), this);
    topo->addWidget(processa);
    topo->addWidget(etiqueta);

    m_grade = new DBGrid(this);
    m_grade->setReadOnly(true);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setDataset(&m_logica->TABELA);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(painel);
    layout->addLayout(topo);
    layout->addWidget(m_grade, 1);

    // The fields are copied first because the query reads the logic object, not the widgets.
    connect(processa, &QPushButton::clicked, this, [this] {
        leControles();
        protege([this] { m_logica->ProcessarConsultaClick(); });
    });
    // The fields are not copied here: the label depends on the row already selected, not on what
    // has been typed since the query.
    connect(etiqueta, &QPushButton::clicked, this, [this] {
        protege([this] {
            if (m_logica->ImprimirEtiquetaClick())
                ReportPreviewWindow::preview(m_logica->Etiqueta.prepare(), this);
        });
    });
    connect(m_grade, &QAbstractItemView::doubleClicked, this, [this] { protege([this] { m_logica->DBGrid1DblClick(); }); });
}

// Defined here because the header only forward-declares Tprescricaoquimio, and unique_ptr needs
// the complete type to delete it.
TprescricaoquimioWindow::~TprescricaoquimioWindow() = default;

void TprescricaoquimioWindow::leControles()
{
    m_logica->Data = m_data->date();
    m_logica->NomePaciente = m_nome->text();
    m_logica->Atendimento = m_atendimento->text();
}
