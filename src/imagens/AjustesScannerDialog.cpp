/*
 * Asks for the settings of one scan in a modal dialog. The constructor fills one box per setting
 * from the options it is given and selects the current value; each item carries the raw value as
 * data beside the text shown. ajustes() reads those data back, so the caller never receives a
 * translated caption. pergunta() ties it together: build, run, and read the boxes once accepted.
 */
#include "imagens/AjustesScannerDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Devices name their modes and sources in English; the common ones are shown in Portuguese.
QString legenda(const QString &valor)
{
    static const struct {
        const char *sane, *texto;
    } nomes[] = {
        {"Color", "Colorido"},
        {"Gray", "Tons de cinza"},
        {"Lineart", "Preto e branco"},
        {"Halftone", "Meio-tom"},
        {"Flatbed", "Mesa (vidro)"},
        {"Automatic Document Feeder", "Alimentador automático"},
        {"ADF", "Alimentador automático"},
        {"ADF Front", "Alimentador automático (frente)"},
        {"ADF Back", "Alimentador automático (verso)"},
        {"ADF Duplex", "Alimentador automático (frente e verso)"},
        {"Transparency Adapter", "Adaptador de transparências"},
    };
    // The comparison ignores case, so "gray" and "Gray" both show as "Tons de cinza". A name
    // outside the table is shown as the device gives it, so no choice is lost.
    for (const auto &n : nomes)
        if (valor.compare(QLatin1String(n.sane), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(n.texto);
    return valor;
}

QComboBox *caixa(const char *nome, QWidget *dono)
{
    auto *c = new QComboBox(dono);
    c->setObjectName(QLatin1String(nome));
    return c;
}

// Selects the item whose data is `valor`, the first one when there is none.
void seleciona(QComboBox *c, const QVariant &valor)
{
    // With 150 and 300 offered and 600 asked for, findData() gives -1 and the box falls back to
    // 150. An empty box stays without a current item and is disabled; ajustes() then reads 0 or an
    // empty string from it.
    const int i = c->findData(valor);
    c->setCurrentIndex(i >= 0 ? i : 0);
    c->setEnabled(c->count() > 0);
}

} // namespace

AjustesScannerDialog::AjustesScannerDialog(const QString &dispositivo, const OpcoesScanner &opcoes, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AjustesScanner"));
    setWindowTitle(QStringLiteral("Scanner - ") + dispositivo);
    m_resolucao = caixa("Resolucao", this);
    for (int dpi : opcoes.resolucoes)
        m_resolucao->addItem(QString::number(dpi) + QStringLiteral(" dpi"), dpi);
    seleciona(m_resolucao, opcoes.atuais.resolucao);
    m_modo = caixa("Modo", this);
    // The caption is translated but the untouched name goes in as data: "Lineart" reads "Preto e
    // branco" and comes back as "Lineart".
    for (const QString &m : opcoes.modos)
        m_modo->addItem(legenda(m), m);
    seleciona(m_modo, opcoes.atuais.modo);
    m_fonte = caixa("Fonte", this);
    for (const QString &f : opcoes.fontes)
        m_fonte->addItem(legenda(f), f);
    seleciona(m_fonte, opcoes.atuais.fonte);
    m_pagina = caixa("Pagina", this);
    // Without a scan area there is nothing to fit page sizes to, so the box stays empty and
    // seleciona() disables it.
    if (!opcoes.areaMaxima.isEmpty())
        for (const PaginaScanner &p : PaginasScanner(opcoes.areaMaxima))
            m_pagina->addItem(p.nome, p.nome);
    seleciona(m_pagina, opcoes.atuais.pagina);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Resolução"), m_resolucao);
    form->addRow(QStringLiteral("Modo de cor"), m_modo);
    form->addRow(QStringLiteral("Origem do papel"), m_fonte);
    form->addRow(QStringLiteral("Tamanho da página"), m_pagina);
    auto *botoes = new QDialogButtonBox(this);
    m_digitalizar = botoes->addButton(QStringLiteral("Digitalizar"), QDialogButtonBox::AcceptRole);
    m_digitalizar->setObjectName(QStringLiteral("Digitalizar"));
    botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("Cancelar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addWidget(botoes);
    m_digitalizar->setDefault(true);
}

AjustesScanner AjustesScannerDialog::ajustes() const
{
    AjustesScanner a;
    a.resolucao = m_resolucao->currentData().toInt();
    a.modo = m_modo->currentData().toString();
    a.fonte = m_fonte->currentData().toString();
    a.pagina = m_pagina->currentData().toString();
    return a;
}

std::optional<AjustesScanner> AjustesScannerDialog::pergunta(QWidget *dono, const QString &dispositivo,
                                                             const OpcoesScanner &opcoes)
{
    AjustesScannerDialog d(dispositivo, opcoes, dono);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    // The dialog lives on the stack, so its boxes are read before it goes out of scope.
    return d.ajustes();
}
