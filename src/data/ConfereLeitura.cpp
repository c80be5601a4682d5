#include "data/ConfereLeitura.h"

#include "base/Recusa.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "data/Query.h"

namespace {

bool mesmoValor(const QVariant &a, const QVariant &b)
{
    const bool nuloA = !a.isValid() || a.isNull();
    const bool nuloB = !b.isValid() || b.isNull();
    if (nuloA || nuloB)
        return nuloA == nuloB;
    return a == b;
}

} // namespace

ConfereLeitura::ConfereLeitura(QString oQue) : m_oQue(std::move(oQue)) {}

void ConfereLeitura::confere(Dataset &ds)
{
    if (ds.state() == Dataset::State::Insert || !ds.active() || ds.isEmpty())
        return;
    const QString tabela = ds.tableName();
    const QStringList chave = ds.keyFields();
    if (tabela.isEmpty() || chave.isEmpty())
        return;
    QStringList onde;
    QString id;
    QVariantMap parametros;
    for (int i = 0; i < chave.size(); ++i) {
        const QVariant valor = ds.fieldByName(chave[i]).oldValue();
        // A record never stored (no key yet) has nothing to be compared with.
        if (!valor.isValid() || valor.isNull())
            return;
        const QString p = QStringLiteral("K%1").arg(i);
        onde << QStringLiteral("%1 = :%2").arg(chave[i], p);
        parametros.insert(p, valor);
        id += valor.toString() + u'\x1f';
    }
    Query q(ds.transaction());
    q.setSql(QStringLiteral("SELECT * FROM %1 WHERE %2 WITH LOCK").arg(tabela, onde.join(QStringLiteral(" AND "))));
    for (auto it = parametros.constBegin(); it != parametros.constEnd(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    if (q.eof()) {
        m_avisados.erase(id);
        recusa(Prompter::Kind::Warning, m_oQue + QStringLiteral(" excluído em outra estação depois de lido nesta tela.\r"
                                                                "Nada foi gravado."));
    }
    const auto avisado = m_avisados.find(id);
    std::vector<std::pair<QString, QVariant>> gravado;
    bool mudou = false;
    for (int i = 0; i < q.fieldCount(); ++i) {
        const Field &coluna = q.field(i);
        const Field *f = ds.findField(coluna.fieldName());
        if (!f || f->kind() != Field::Kind::Data)
            continue;
        QVariant lido = f->oldValue();
        if (avisado != m_avisados.end()) {
            for (const auto &[nome, valor] : avisado->second)
                if (nome == coluna.fieldName())
                    lido = valor;
        }
        const QVariant agora = coluna.value();
        gravado.emplace_back(coluna.fieldName(), agora);
        mudou = mudou || !mesmoValor(lido, agora);
    }
    q.close();
    if (!mudou) {
        if (avisado != m_avisados.end())
            m_avisados.erase(avisado);
        return;
    }
    m_avisados[id] = std::move(gravado);
    if (ds.state() == Dataset::State::Browse)
        recusa(Prompter::Kind::Warning,
               m_oQue + QStringLiteral(" alterado em outra estação depois de lido nesta tela: nada foi excluído.\r"
                                       "Exclua de novo para excluí-lo como está gravado."));
    recusa(Prompter::Kind::Warning,
           m_oQue + QStringLiteral(" alterado em outra estação depois de lido nesta tela: nada foi gravado.\r"
                                   "O que foi digitado continua na tela; grave de novo para aplicá-lo sobre o que "
                                   "foi gravado, ou cancele para ver o que está gravado."));
}
