#include "issuing/TCad_SaidaFechamentoWindow.h"

#include "base/ControleDeErro.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "issuing/TCad_Saida.h"
#include "issuing/TRelSaida.h"
#include "report/ReportDocument.h"
#include "report/ReportPreviewWindow.h"
#include "ui/AcoesCadastro.h"
#include "ui/BarraCadastro.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPointer>

TCad_SaidaFechamentoWindow::TCad_SaidaFechamentoWindow(TCad_Saida &logica, TDados &dados, BarraCadastro &barra,
                                                       QWidget *parent)
    : QWidget(parent), m_logica(logica), m_dados(dados), m_direto(barra.chkImpressao())
{
    m_condensar = new QCheckBox(QStringLiteral("Condensar"), this);
    m_condensar->setObjectName(QStringLiteral("w_Condensar"));
    m_condensar->setToolTip(QStringLiteral("Condensar Itens"));
    // Beside the print button, with the toolbar's "Direto p/ Impressora".
    QWidget *grupo = m_direto ? m_direto->parentWidget() : nullptr;
    if (auto *g = grupo ? qobject_cast<QBoxLayout *>(grupo->layout()) : nullptr) {
        g->addWidget(m_condensar);
        hide();
    } else {
        auto *l = new QHBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(m_condensar);
        l->addStretch(1);
    }

    // The logic and this widget belong to one window and may go in either order.
    QPointer<TCad_SaidaFechamentoWindow> eu(this);
    m_logica.ImprimeNota = [eu](qint64 cod, bool condensado, bool direto) {
        if (eu)
            eu->imprimeNota(cod, condensado, direto);
    };
    // The closing works on a stored exit: the print button rests while the header is written.
    QAction *imprimir = barra.acao(AcoesCadastro::Imprimir);
    const auto acompanhaCabecalho = [this, imprimir] {
        if (imprimir && imprimir->isEnabled() && m_logica.Saida1.isEditing())
            imprimir->setEnabled(false);
    };
    // The toolbar enables it on every change of state, and again after each of its actions.
    connect(m_logica.Acoes, &AcoesCadastro::mudou, this, acompanhaCabecalho);
    if (imprimir)
        connect(imprimir, &QAction::changed, this, acompanhaCabecalho);
    acompanhaCabecalho();
    m_logica.Acoes->imprimir = [this, eu] {
        if (!eu)
            return;
        m_logica.ImprimeDireto = m_direto && m_direto->isChecked();
        m_logica.Condensar = m_condensar->isChecked();
        ::protege([this] { m_logica.ActImprimirExecute(); });
        if (m_direto)
            m_direto->setChecked(m_logica.ImprimeDireto);
    };
}

TCad_SaidaFechamentoWindow::~TCad_SaidaFechamentoWindow() = default;

void TCad_SaidaFechamentoWindow::imprimeNota(qint64 codsaida, bool condensado, bool direto)
{
    TDados *dados = &m_dados;
    if (!m_relatorio) {
        m_relatorio = std::make_unique<TRelSaida>(dados->sgbd().TransZelva(), dados);
        // The receipt's note keeps only the title and the cost-centre row of the exit's data.
        m_relatorio->Recibo = TRelSaida::TemRecibo(*dados);
        if (m_relatorio->Recibo)
            m_relatorio->AlturaDetalhe(11.5);
    }
    m_relatorio->Abre(codsaida, condensado);
    ReportPreviewWindow::previewOrPrint(m_relatorio->prepare(), direto, window());
}
