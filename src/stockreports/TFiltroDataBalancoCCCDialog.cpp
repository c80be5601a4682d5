#include "stockreports/TFiltroDataBalancoCCCDialog.h"

#include "stockreports/TFiltroDataBalancoCCC.h"
#include "stockreports/TFiltroDataBalancoCCDialog.h"

#include "ui/MenuPrincipal.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFiltroDataBalancoCCCDialog::TFiltroDataBalancoCCCDialog(TFiltroDataBalancoCCC &logica, QWidget *parent)
    : FiltroRelatorioDialog(logica, parent), m_filtro(logica)
{
    auto *tipos = new QGroupBox(this);
    tipos->setObjectName(QStringLiteral("w_TipoSaida"));
    auto *h = new QHBoxLayout(tipos);
    h->addWidget(new QLabel(QStringLiteral("Tipo Saída"), tipos));
    m_tipoSaida = new QComboBox(tipos);
    m_tipoSaida->setObjectName(QStringLiteral("ComboBox1"));
    h->addWidget(m_tipoSaida, 1);
    areaFiltro()->insertWidget(1, tipos);
    connect(m_tipoSaida, &QComboBox::activated, this, [this](int i) { m_filtro.ComboBox1 = i; });

    adicionaBotaoSaida(QStringLiteral("BitBtn3"), QStringLiteral("&Tela"), FiltroRelatorio::TagTela);
    adicionaBotaoSaida(QStringLiteral("BitBtn4"), QStringLiteral("&Impressora"), FiltroRelatorio::TagImpressora);
    atualiza();
}

void TFiltroDataBalancoCCCDialog::atualizaProprios()
{
    if (!m_tipoSaida)
        return;
    MostraItens(m_tipoSaida, m_filtro.ComboBox1Itens, m_filtro.ComboBox1);
}

void RegistraTelaFiltroDataBalancoCCC()
{
    MenuPrincipal::registraTela(
        QStringLiteral("TFiltroDataBalancoCCC"),
        {[](QWidget *dono) -> QWidget * {
             auto *filtro = new TFiltroDataBalancoCCC;
             auto *dialogo = new TFiltroDataBalancoCCCDialog(*filtro, dono);
             filtro->setParent(dialogo);
             return dialogo;
         },
         [](QWidget *tela, const MenuPrincipal::Item &item) {
             FiltroRelatorioDialog::prepara(tela, item, [](FiltroRelatorioDialog &d) {
                 static_cast<TFiltroDataBalancoCCCDialog &>(d).filtro().FormShow();
             });
         },
         {}});
}
