#include "issuing/TCad_SaidaFechamentoWindow.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "issuing/TCad_Saida.h"
#include "issuing/TRelSaida.h"
#include "report/ReportDocument.h"
#include "report/ReportPreviewWindow.h"
#include "report/ReportPrinter.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>

TCad_SaidaFechamentoWindow::TCad_SaidaFechamentoWindow(TCad_Saida &logica, QWidget *parent)
    : QWidget(parent), m_logica(logica)
{
    m_imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    m_imprimir->setObjectName(QStringLiteral("Printer"));
    m_imprimir->setToolTip(QStringLiteral("Imprimir"));
    m_imprimir->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    m_direto = new QCheckBox(QStringLiteral("Direto"), this);
    m_direto->setObjectName(QStringLiteral("CheckBox1"));
    m_direto->setToolTip(QStringLiteral("Direto p/ Impressora"));
    m_condensar = new QCheckBox(QStringLiteral("Condensar"), this);
    m_condensar->setObjectName(QStringLiteral("w_Condensar"));
    m_condensar->setToolTip(QStringLiteral("Condensar Itens"));
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_imprimir);
    l->addWidget(m_direto);
    l->addWidget(m_condensar);
    l->addStretch(1);

    m_logica.HabilitaImprimir = [this](bool v) { m_imprimir->setEnabled(v); };
    m_logica.ImprimeNota = [this](qint64 cod, bool condensado, bool direto) { imprimeNota(cod, condensado, direto); };
    connect(m_imprimir, &QPushButton::clicked, this, [this] {
        m_logica.ImprimeDireto = m_direto->isChecked();
        m_logica.Condensar = m_condensar->isChecked();
        ::protege([this] { m_logica.ActImprimirExecute(); });
        m_direto->setChecked(m_logica.ImprimeDireto);
    });
}

TCad_SaidaFechamentoWindow::~TCad_SaidaFechamentoWindow()
{
    m_logica.HabilitaImprimir = nullptr;
    m_logica.ImprimeNota = nullptr;
}

void TCad_SaidaFechamentoWindow::imprimeNota(qint64 codsaida, bool condensado, bool direto)
{
    TDados *dados = ContextoSistema::atual().dados;
    if (!m_relatorio)
        m_relatorio = std::make_unique<TRelSaida>(dados->sgbd().TransZelva(), dados);
    m_relatorio->Abre(codsaida, condensado);
    ReportDocument doc = m_relatorio->prepare();
    if (!direto) {
        ReportPreviewWindow::preview(std::move(doc), window());
        return;
    }
    const ExportResult r = ReportPrinter::print(doc);
    if (!r)
        Prompter::current().error(r.message);
}
