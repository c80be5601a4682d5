// Record by record over the commitments the user may see, and the go-to box.

#include "purchasing/TEmpenho.h"

#include "base/Prompter.h"
#include "documento/FuncoesDocumento.h"

void TEmpenho::Navega(int tag)
{
    if (Empenho.isEditing())
        return;
    const qint64 atual = EmpenhoMostrado();
    QVariantMap p{{QStringLiteral("A"), atual}};
    if (!AssinaEmpenho)
        p.insert(QStringLiteral("USUARIO_BASE"), usuario());
    const QString base = QStringLiteral(" AND ") + condicaoBase();
    auto busca = [&](const QString &sql) { return umNumero(sql + base, p); };
    std::optional<qint64> achado;
    switch (tag) {
    case 1:
        achado = busca(QStringLiteral("SELECT MIN(E.EMPENHO_ID) FROM EMPENHO E WHERE E.EMPENHO_ID > 0"));
        break;
    case 2:
        achado = busca(QStringLiteral("SELECT MAX(E.EMPENHO_ID) FROM EMPENHO E WHERE E.EMPENHO_ID < :A AND "
                                      "E.EMPENHO_ID > :A - ")
                       + QString::number(Janela));
        if (!achado) {
            Prompter::current().information(QStringLiteral("Atenção vc Já esta no Inicio do Arquivo"));
            return;
        }
        break;
    case 3:
        achado = busca(QStringLiteral("SELECT MIN(E.EMPENHO_ID) FROM EMPENHO E WHERE E.EMPENHO_ID > :A"));
        if (!achado) {
            Prompter::current().information(QStringLiteral("Atenção vc Já esta no Final do Arquivo"));
            return;
        }
        break;
    default:
        achado = busca(QStringLiteral("SELECT MAX(E.EMPENHO_ID) FROM EMPENHO E WHERE E.EMPENHO_ID > 0"));
    }
    if (!achado || !MostraEmpenho(*achado))
        abre(QStringLiteral("E.EMPENHO_ID = :EMPENHO_MOSTRADO"), {{QStringLiteral("EMPENHO_MOSTRADO"), 0}});
}

void TEmpenho::IrParaCodigo()
{
    QString valor;
    if (!Prompter::current().input(QStringLiteral("Ir Para"), QStringLiteral("Codigo..."), valor))
        return;
    const auto n = NumeroDigitado(valor.trimmed());
    if (!n || *n <= 0)
        return;
    if (!MostraEmpenho(*n))
        Prompter::current().information(QStringLiteral("Registro não encontrado!"));
}
