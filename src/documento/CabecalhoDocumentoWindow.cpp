#include "documento/CabecalhoDocumentoWindow.h"

#include "ui/FieldBinder.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

CabecalhoDocumentoWindow::CabecalhoDocumentoWindow(Dataset &ds, std::vector<CampoCabecalho> campos, int teclaConsulta,
                                                   QWidget *parent)
    : QWidget(parent), m_campos(std::move(campos)), m_vinculo(new FieldBinder(ds, this))
{
    auto *grade = new QGridLayout(this);
    const int caractere = QFontMetrics(font()).averageCharWidth();
    for (const CampoCabecalho &c : m_campos) {
        auto *celula = new QVBoxLayout;
        celula->setSpacing(1);
        auto *rotulo = new QLabel(c.rotulo, this);
        celula->addWidget(rotulo);
        auto *linha = new QHBoxLayout;
        auto *caixa = new QLineEdit(this);
        caixa->setObjectName(c.campo);
        caixa->setFixedWidth(caractere * (c.largura + 2));
        rotulo->setBuddy(caixa);
        linha->addWidget(caixa);
        m_caixas.push_back(caixa);
        QLabel *mostrado = nullptr;
        if (c.consulta.isEmpty()) {
            m_vinculo->bind(caixa, c.campo);
        } else {
            auto *botao = new QToolButton(this);
            botao->setText(QStringLiteral("..."));
            botao->setObjectName(QStringLiteral("Botao") + c.campo);
            botao->setFocusPolicy(Qt::NoFocus);
            linha->addWidget(botao);
            LookupBinding l;
            l.kind = c.consulta;
            l.keyField = c.campo;
            l.lookupKey = c.chaveConsulta;
            l.tecla = teclaConsulta;
            if (!c.naoEncontrado.isEmpty())
                l.mensagemDesconhecido = c.naoEncontrado;
            if (!c.mostrado.isEmpty()) {
                mostrado = new QLabel(this);
                mostrado->setObjectName(QStringLiteral("Mostra") + c.campo);
                linha->addWidget(mostrado, 1);
                l.shown.append({c.mostrado, mostrado});
            }
            m_vinculo->bindLookup(caixa, l, botao);
        }
        // A box without a name beside it stays under its caption, however wide its column.
        if (!mostrado)
            linha->addStretch(1);
        m_mostrados.push_back(mostrado);
        celula->addLayout(linha);
        grade->addLayout(celula, c.linha, c.coluna);
    }
    grade->setColumnStretch(grade->columnCount(), 1);
}

CabecalhoDocumentoWindow::~CabecalhoDocumentoWindow() = default;

QLineEdit *CabecalhoDocumentoWindow::caixa(const QString &campo) const
{
    for (size_t i = 0; i < m_campos.size(); ++i)
        if (m_campos[i].campo == campo)
            return m_caixas[i];
    return nullptr;
}

QLabel *CabecalhoDocumentoWindow::mostrado(const QString &campo) const
{
    for (size_t i = 0; i < m_campos.size(); ++i)
        if (m_campos[i].campo == campo)
            return m_mostrados[i];
    return nullptr;
}
