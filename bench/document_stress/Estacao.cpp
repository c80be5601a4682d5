// A workstation of the stress: one process with the program's connection module, central data
// module and screens' logic on the server, as the program runs for one stock. Every document
// it writes goes through those classes; its own SQL only reads, to choose what the user would
// pick from a list. Boxes go through a prompter that answers as a careful user and prints each
// one to the parent; errors that escape an action go through the program's own error path
// (ControleDeErroException with the database translation installed), as the event loop does.
//
//   document_stress --workstation ID STOCK SCENARIO livre END_MS
//   document_stress --workstation ID STOCK SCENARIO corrida ACTION DOCUMENT STAGGER_MS
//   document_stress --workstation ID STOCK SCENARIO abre
//   document_stress --workstation ID STOCK SCENARIO cria KIND:ATTENDANCE[:QUANTITY],...
//
// In `cria` the workstation makes the documents it is asked for as the wards and the pharmacy
// make them on their screens, and prints "D <kind> <number>" for each one made.

#include "Estresse.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "core/TraduzErroBanco.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/TMostraPrescricao.h"
#include "inventory/ItensAjuste.h"
#include "inventory/ProcessaAjuste.h"
#include "inventory/TCad_Ajuste.h"
#include "issuing/TCad_Saida.h"
#include "patientcare/TAuditConta.h"
#include "purchasing/GeracaoAF.h"
#include "purchasing/TCad_Pedido.h"
#include "receiving/TCad_Entrada.h"
#include "requests/TCad_Devolve.h"
#include "requests/TCad_PV.h"
#include "requests/TCad_SolDev.h"
#include "requests/TCad_Transferencia.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <memory>

namespace estresse {

namespace {

void imprime(const QString &linha)
{
    std::fputs((linha + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Answers as a careful user: yes to the command's own questions, no to doing again what was
// already done (posting lines billed before, generating an order found), OK to the rest. Every
// box is printed to the parent, which looks for engine text among them.
class PrompterDaEstacao : public Prompter {
public:
    int message(Kind kind, const QString &text, Buttons buttons, const QString &, Button) override
    {
        QString t = text;
        t.replace(QStringLiteral("\r\n"), QStringLiteral(" | ")).replace(u'\r', QStringLiteral(" | ")).replace(u'\n', QStringLiteral(" | "));
        imprime(QStringLiteral("B %1 %2").arg(int(kind)).arg(t));
        ultima = text;
        // A question is no refusal, whatever its icon.
        if ((kind == Kind::Warning || kind == Kind::Error) && !(buttons & (Yes | No | Cancel)))
            ++avisos;
        if (!(buttons & Yes))
            return mrOk;
        return text.contains(QStringLiteral("novamente")) ? mrNo : mrYes;
    }
    bool input(const QString &, const QString &, QString &, bool) override { return false; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }

    // Warnings and errors shown so far, and the last box's text.
    int avisos = 0;
    QString ultima;
};

class Estacao {
public:
    Estacao(int id, int estoque, const Cenario &c) : m_id(id), m_c(c), m_rng(quint32(id * 7919 + QDateTime::currentMSecsSinceEpoch()))
    {
        QFile config(QDir(m_pasta.path()).filePath(QStringLiteral("config.ini")));
        if (config.open(QIODevice::WriteOnly))
            config.write(QStringLiteral("[sgbd]\nfatura=%1\nzelva=%2\nusuario=%3\nsenha=%4\n")
                             .arg(c.fatura, c.zelva, c.usuario, c.senha)
                             .toUtf8());
        config.close();
        Prompter::setCurrent(&m_prompter);
        InstalaTraducaoErroBanco();
        m_sgbd = std::make_unique<TSGBD>(m_pasta.path());
        m_ctx.EstoqueAtual = QString::number(estoque);
        m_ctx.UsuarioEmUso = QStringLiteral("1");
        m_ctx.IPMaquina = QStringLiteral("10.9.0.%1").arg(id + 1);
        m_ctx.VersaoSistema = QStringLiteral("Estoque-9.1");
        m_ctx.AceitaSaldoNegativo = QStringLiteral("N");
        m_ctx.pastaPrograma = m_pasta.path();
        m_ctx.setIniConfig(std::make_unique<IniFile>(config.fileName()));
        m_ctx.sgbd = m_sgbd.get();
        ContextoSistema::definirAtual(&m_ctx);
        m_dados = std::make_unique<TDados>(*m_sgbd, m_ctx);
        m_ctx.dados = m_dados.get();
        m_leitura.setPath(c.zelva);
        m_leitura.setUser(c.usuario);
        m_leitura.setPassword(c.senha);
        m_leituraFatura.setPath(c.fatura);
        m_leituraFatura.setUser(c.usuario);
        m_leituraFatura.setPassword(c.senha);
        // The prescription viewer as a user confirms it: the ward's cost centre, then OK.
        const QVariant ala = c.ccustoAla;
        TMostraPrescricao::MostraJanela = [ala](TMostraPrescricao &v) {
            v.FormActivate();
            v.CCusto = ala;
            return v.BitBtn1Click();
        };
    }

    ~Estacao() { TMostraPrescricao::MostraJanela = nullptr; }

    bool semConexao() const { return m_semConexao || m_ctx.encerramentoPedido; }

    // The screens a user of this stock opens in the morning; their opening closes what a
    // workstation that went away left half made.
    void abreTelas()
    {
        roda(QStringLiteral("abrir"), 0, [&] {
            if (m_ctx.EstoqueAtual.toInt() == m_c.farmacia) {
                saida();
                devolucao();
            }
        });
        // A closing cut halfway (a workstation killed, the server gone) left its exit open with
        // part of its lines billed; the pharmacy's first user closes it again, and that closing
        // bills only the rest.
        if (m_id != 0 || m_ctx.EstoqueAtual.toInt() != m_c.farmacia)
            return;
        for (qint64 doc : meioFechadas())
            if (roda(QStringLiteral("I"), 0, [&] { prepara(QStringLiteral("fechar"), doc); }, false))
                roda(QStringLiteral("fechar"), doc, [&] { dispara(QStringLiteral("fechar"), doc); });
    }

    // Until `fim` (epoch ms): actions at random, each on a document of the lists.
    void livre(qint64 fim)
    {
        const bool satelite = m_ctx.EstoqueAtual.toInt() == m_c.satelite;
        while (QDateTime::currentMSecsSinceEpoch() < fim && !semConexao()) {
            const int r = int(m_rng.bounded(100));
            QString acao;
            if (satelite)
                acao = r < 60 ? QStringLiteral("receber") : r < 80 ? QStringLiteral("drenar") : QStringLiteral("gerarAF");
            else
                acao = r < 22   ? QStringLiteral("servir")
                       : r < 30 ? QStringLiteral("solicitar")
                       : r < 40 ? QStringLiteral("fechar")
                       : r < 44 ? QStringLiteral("excluir")
                       : r < 54 ? QStringLiteral("devolver")
                       : r < 57 ? QStringLiteral("excluirNota")
                       : r < 63 ? QStringLiteral("ajustar")
                       : r < 65 ? QStringLiteral("contar")
                       : r < 67 ? QStringLiteral("excluirAjuste")
                       : r < 73 ? QStringLiteral("drenar")
                       : r < 80 ? QStringLiteral("gerarAF")
                                : QStringLiteral("converter");
            qint64 doc = 0;
            try {
                doc = escolhe(acao);
            } catch (const DbError &e) {
                if (e.category() != DbError::Category::Connection)
                    throw;
                m_semConexao = true;
                return;
            }
            if (doc == 0) {
                QThread::msleep(20);
                continue;
            }
            const bool pronto = roda(QStringLiteral("I"), 0, [&] { prepara(acao, doc); }, false);
            if (!pronto)
                continue;
            const bool feito = roda(acao, doc, [&] { dispara(acao, doc); });
            // Most requests are closed as soon as they are served, by the same user: only the
            // exit this serve made. A serve refused because another workstation took the
            // request may leave the screen on that one's exit, which it is still filling.
            if (acao == u"servir" && feito && !semConexao() && m_rng.bounded(10) < 7 && saidaDoPedido(doc))
                {
                const qint64 saida = m_saida->SaidaMostrada();
                roda(QStringLiteral("fechar"), saida, [&] { dispara(QStringLiteral("fechar"), saida); });
            }
        }
    }

    // The race: the screen stands on the document, the parent says go, and after `espera` ms
    // the button is pressed.
    void corrida(const QString &acao, qint64 doc, int espera)
    {
        if (!roda(QStringLiteral("I"), 0, [&] { prepara(acao, doc); }, false)) {
            imprime(QStringLiteral("R"));
            std::getchar();
            imprime(QStringLiteral("A %1 erro").arg(acao));
            return;
        }
        imprime(QStringLiteral("R"));
        std::getchar();
        if (espera > 0)
            QThread::msleep(ulong(espera));
        roda(acao, doc, [&] { dispara(acao, doc); });
    }

    // Makes the documents of `plano` ("kind:attendance[:quantity]" items, comma separated; the
    // entry names its supplier instead of an attendance) through the screens' classes and
    // prints the number of each one made, 0 for one it could not make.
    void cria(const QString &plano)
    {
        for (const QString &item : plano.split(u',', Qt::SkipEmptyParts)) {
            if (semConexao())
                return;
            const QString tipo = item.section(u':', 0, 0);
            const qint64 atendimento = item.section(u':', 1, 1).toLongLong();
            m_quantidade = item.section(u':', 2, 2).toInt();
            qint64 numero = 0;
            // Refused (another workstation held the balance row a line moves, say), the user
            // tries again in a moment, as the box tells him.
            for (int vez = 0; vez < 20 && !semConexao(); ++vez) {
                if (roda(QStringLiteral("criar_") + tipo, atendimento, [&] { numero = criaDocumento(tipo, atendimento); }))
                    break;
                numero = 0;
                QThread::msleep(200 + m_rng.bounded(1300));
            }
            imprime(QStringLiteral("D %1 %2").arg(tipo).arg(numero));
        }
    }

private:
    // ---- the documents the workstations make
    // A ward's request for `atendimento` (0: the satellite's transfer request) on the
    // pharmacy, `itens` lines of the given products, printed as the ward sends it; its number.
    qint64 criaPedido(qint64 atendimento, int tratamento, const QList<std::pair<qint64, int>> &itens)
    {
        TCad_PV &p = pedidos();
        p.Incluir();
        const bool transferencia = atendimento == 0;
        p.PV1.fieldByName("CCUSTO").setValue(transferencia ? m_c.ccustoSatelite : m_c.ccustoAla);
        p.PV1.fieldByName("ESTOQUE").setValue(m_c.farmacia);
        if (transferencia) {
            p.EscolheTipo(TCad_PV::IndiceTipo(QStringLiteral("4")));
        } else {
            p.PacienteEscolhido(atendimento);
            p.PV1.fieldByName("TRATAMENTO").setValue(tratamento);
        }
        p.Gravar();
        const qint64 numero = p.PedidoMostrado();
        if (numero <= 0)
            throw SilentAbort();
        for (const auto &[produto, quantidade] : itens)
            p.IncluiItem(produto, Decimal(quantidade));
        p.ActImprimirExecute();
        return numero;
    }
    QList<std::pair<qint64, int>> itensAoAcaso(int quantos, int maximo)
    {
        QList<std::pair<qint64, int>> r;
        while (r.size() < quantos) {
            const qint64 p = m_c.produtos.at(int(m_rng.bounded(m_c.produtos.size())));
            if (std::none_of(r.begin(), r.end(), [&](const auto &i) { return i.first == p; }))
                r.append({p, 1 + int(m_rng.bounded(maximo))});
        }
        return r;
    }
    // A request served into an exit the pharmacy leaves open; its number.
    qint64 serve(qint64 pedido)
    {
        prepara(QStringLiteral("servir"), pedido);
        dispara(QStringLiteral("servir"), pedido);
        if (m_semEfeito)
            throw SilentAbort();
        return m_saida->SaidaMostrada();
    }
    qint64 fecha(qint64 saida)
    {
        dispara(QStringLiteral("fechar"), saida);
        if (m_semEfeito)
            throw SilentAbort();
        return saida;
    }

    qint64 criaDocumento(const QString &tipo, qint64 atendimento)
    {
        if (tipo == u"entrada") { // what the pharmacy bought: every product, from supplier `atendimento`
            TCad_Entrada t(m_sgbd->TransZelva());
            t.FormCreate();
            t.FormActivate();
            t.Acoes.executa(AcoesCadastro::Incluir);
            t.Entra1.fieldByName("CLIFOR").setValue(atendimento);
            t.Entra1.fieldByName("NUMERONF").setValue(QString::number(1000 + m_id));
            t.Entra1.fieldByName("DATAENTR").setValue(QDate::currentDate());
            t.Acoes.executa(AcoesCadastro::Salvar);
            const qint64 numero = t.NumeroAtual();
            if (t.Entra1.isEditing() || numero <= 0)
                throw SilentAbort();
            if (!t.Entra2.active())
                t.Entra2.open();
            for (qint64 p : m_c.produtos) {
                t.Entra2.append();
                t.Entra2.fieldByName("NUMERO").setValue(p);
                t.Entra2.fieldByName("QUANTIDADE").setValue(m_quantidade);
                t.Entra2.fieldByName("PRECOCOMPRA").setValue(1);
                t.Entra2.post();
            }
            return numero;
        }
        if (tipo == u"pedido") // a request waiting to be served
            return criaPedido(atendimento, 1, itensAoAcaso(1 + int(m_rng.bounded(3)), 3));
        if (tipo == u"saida") // an exit served and left open
            return serve(criaPedido(atendimento, 1, itensAoAcaso(1 + int(m_rng.bounded(4)), 2)));
        if (tipo == u"transferencia") // a transfer exit sent (printed) to the satellite
            return fecha(serve(criaPedido(0, 0, itensAoAcaso(1 + int(m_rng.bounded(4)), 2))));
        if (tipo == u"drenagem") // an exit of the audited treatment nobody closed
            return serve(criaPedido(atendimento, m_c.tratamento, itensAoAcaso(2, 2)));
        if (tipo == u"conta") { // every product issued and billed: what the return notes come from
            QList<std::pair<qint64, int>> todos;
            for (qint64 p : m_c.produtos)
                todos.append({p, 6});
            return fecha(serve(criaPedido(atendimento, 1, todos)));
        }
        if (tipo == u"nota") { // the ward's return request, printed, taken into a note not closed
            TCad_SolDev &r = solicitacaoDevolucao();
            r.Incluir();
            r.SOLDEV1.fieldByName("CCUSTO").setValue(m_c.ccustoAla);
            r.SOLDEV1.fieldByName("CODIGOINT").setValue(atendimento);
            r.SOLDEV1.fieldByName("TRATAMENTO").setValue(1);
            r.Gravar();
            const qint64 pedido = r.PedidoMostrado();
            if (pedido <= 0)
                throw SilentAbort();
            for (const auto &[produto, quantidade] : itensAoAcaso(1 + int(m_rng.bounded(3)), 1))
                r.IncluiProduto(produto, Decimal(quantidade));
            r.Imprimir();
            TCad_Devolve &d = devolucao();
            d.Incluir();
            d.ImportaPedido(pedido);
            return d.NotaMostrada();
        }
        if (tipo == u"ajuste") { // three products counted near the balance each has
            TCad_Ajuste &a = ajuste();
            a.Incluir();
            a.Gravar();
            const qint64 numero = a.AjusteMostrado();
            for (const auto &[produto, ignorado] : itensAoAcaso(3, 1)) {
                Transaction tr(m_leitura);
                Query q(tr);
                q.setSql(QStringLiteral("SELECT CAST(SALDO AS INTEGER) FROM PRODSTOK WHERE PRODUTO = :P AND STOK = :S"));
                q.setParam(QStringLiteral("P"), produto);
                q.setParam(QStringLiteral("S"), m_c.farmacia);
                const int saldo = q.singleValue().toInt();
                tr.commit();
                a.Itens.IncluiItem(produto, Decimal(std::max(0, saldo + int(m_rng.bounded(9)) - 4)));
            }
            return numero;
        }
        throw SilentAbort();
    }

    // Runs one user action as the event loop would; false when it ended in an error or a refusal.
    template <class F>
    bool roda(const QString &acao, qint64 doc, F &&f, bool anuncia = true)
    {
        if (anuncia)
            imprime(QStringLiteral("I %1 %2").arg(acao).arg(doc));
        QString resultado = QStringLiteral("feito");
        m_semEfeito = false;
        m_recusado = false;
        const int avisos = m_prompter.avisos;
        try {
            f();
            // An action that ended on a warning or an error was refused, whatever it returned.
            if (m_prompter.avisos != avisos || m_recusado)
                resultado = QStringLiteral("recusado");
            else if (m_semEfeito)
                resultado = QStringLiteral("sem_efeito");
        } catch (const SilentAbort &) {
            resultado = QStringLiteral("recusado");
            ControleDeErroException(std::current_exception());
        } catch (const DbError &e) {
            resultado = QStringLiteral("erro");
            if (e.category() == DbError::Category::Connection)
                m_semConexao = true;
            ControleDeErroException(std::current_exception());
        } catch (...) {
            resultado = QStringLiteral("erro");
            ControleDeErroException(std::current_exception());
        }
        if (anuncia)
            imprime(QStringLiteral("A %1 %2").arg(acao, resultado));
        if (resultado != u"feito")
            arruma();
        return resultado == u"feito";
    }


    // What a user leaves behind after a box: a half-typed header or line is cancelled.
    void arruma()
    {
        try {
            if (m_saida) {
                if (m_saida->Saida2.isEditing())
                    m_saida->Saida2.cancel();
                if (m_saida->Saida1.isEditing())
                    m_saida->Saida1.cancel();
            }
        } catch (...) {
        }
    }

    TCad_Saida &saida()
    {
        if (!m_saida) {
            m_saida = std::make_unique<TCad_Saida>(*m_dados);
            m_saida->Cria();
            m_saida->Config.DISPENSAQUANTTOTAL = QStringLiteral("N");
            m_saida->Prescricoes.FiltroPrescricao.de = QDate::currentDate();
            m_saida->Prescricoes.FiltroPrescricao.ate = QDate::currentDate();
            m_saida->Prescricoes.FiltroPrescricao.eletivo = m_saida->Prescricoes.FiltroPrescricao.emergencia = true;
            m_saida->Prescricoes.ImprimeFicha = [](const RelatoriosPrescricao::PedidoPrescricao &) { return true; };
            if (!m_saida->Saida1.active())
                m_saida->Saida1.open();
        }
        return *m_saida;
    }
    TCad_PV &pedidos()
    {
        if (!m_pedidos) {
            m_pedidos = std::make_unique<TCad_PV>(*m_dados);
            m_pedidos->Cria();
        }
        return *m_pedidos;
    }
    TCad_SolDev &solicitacaoDevolucao()
    {
        if (!m_solDev) {
            m_solDev = std::make_unique<TCad_SolDev>(*m_dados);
            m_solDev->Cria();
        }
        return *m_solDev;
    }
    TCad_Devolve &devolucao()
    {
        if (!m_devolucao) {
            m_devolucao = std::make_unique<TCad_Devolve>(*m_dados);
            m_devolucao->Cria();
        }
        return *m_devolucao;
    }
    TCad_Ajuste &ajuste()
    {
        if (!m_ajuste) {
            m_ajuste = std::make_unique<TCad_Ajuste>(*m_dados);
            m_ajuste->Cria();
        }
        return *m_ajuste;
    }
    TCad_Pedido &cotacao()
    {
        if (!m_cotacao) {
            m_cotacao = std::make_unique<TCad_Pedido>(*m_dados);
            m_cotacao->Cria();
            m_cotacao->PodeGerarPedidos = true;
            m_cotacao->xGerarAFItensMarcados = QStringLiteral("N");
            m_geracao = new GeracaoAF(*m_cotacao, *m_dados);
        }
        return *m_cotacao;
    }
    TAuditConta &auditoria()
    {
        if (!m_auditoria)
            m_auditoria = std::make_unique<TAuditConta>(m_sgbd->TransZelva(), m_sgbd->TransFatura(), m_dados.get());
        return *m_auditoria;
    }

    // A document for `acao` as the screen's list offers it: one of the first few open ones, so
    // that workstations often pick the same.
    qint64 escolhe(const QString &acao)
    {
        const int salto = int(m_rng.bounded(4));
        QString sql;
        Database *db = &m_leitura;
        QVariantMap p{{QStringLiteral("E"), m_c.farmacia}, {QStringLiteral("SA"), m_c.saidaAntes},
                      {QStringLiteral("PA"), m_c.pedidoAntes}};
        if (acao == u"servir") {
            sql = QStringLiteral("SELECT FIRST 1 SKIP %1 P.NUMERO FROM PV1 P WHERE P.NUMERO > :PA AND COALESCE(P.NOTASAIDA, 0) = 0 "
                                 "AND P.ESTOQUE = :E AND P.IMPRESSO = 'S' AND EXISTS (SELECT 1 FROM PV2 L WHERE L.NUMERO = P.NUMERO) ORDER BY P.NUMERO");
        } else if (acao == u"fechar" || acao == u"excluir") {
            sql = QStringLiteral("SELECT FIRST 1 SKIP %1 S.CODSAIDA FROM SAIDA1 S WHERE S.CODSAIDA > :SA AND S.STOK = :E "
                                 "AND S.IMPRESSO IS NULL AND S.TIPOSAIDA IN ('1', '4') AND COALESCE(S.CODIGOINT, 0) NOT IN (%2) "
                                 "AND EXISTS (SELECT 1 FROM SAIDA2 L WHERE L.CODSAIDA = S.CODSAIDA) ORDER BY S.CODSAIDA");
            QStringList drenados{QStringLiteral("-1")};
            for (qint64 a : m_c.drenagem)
                drenados << QString::number(a);
            sql = sql.arg(QStringLiteral("%1"), drenados.join(u','));
        } else if (acao == u"solicitar") {
            return m_c.internados.isEmpty() ? 0 : m_c.internados.at(int(m_rng.bounded(m_c.internados.size())));
        } else if (acao == u"contar") {
            return 1;
        } else if (acao == u"devolver" || acao == u"excluirNota") {
            sql = QStringLiteral("SELECT FIRST 1 SKIP %1 D.NUMERO FROM DEV1 D WHERE D.NUMERO > :DA AND D.STOK = :E "
                                 "AND D.IMPRESSO IS NULL AND D.CODIGOINT > 0 AND EXISTS (SELECT 1 FROM DEV2 L WHERE L.CODDEV = D.NUMERO) "
                                 "ORDER BY D.NUMERO");
            p.insert(QStringLiteral("DA"), m_c.devolucaoAntes);
        } else if (acao == u"receber") {
            sql = QStringLiteral("SELECT FIRST 1 SKIP %1 S.CODSAIDA FROM SAIDA1 S WHERE S.CODSAIDA > :SA AND S.STOK = :E "
                                 "AND S.TIPOSAIDA = '4' AND S.IMPRESSO = 'S' AND NOT EXISTS (SELECT 1 FROM ENTRA1 N "
                                 "WHERE TRIM(N.EMPENHO) = 'TR' || S.CODSAIDA) ORDER BY S.CODSAIDA");
        } else if (acao == u"ajustar" || acao == u"excluirAjuste") {
            sql = QStringLiteral("SELECT FIRST 1 SKIP %1 A.NUMERO FROM AJUSTE A WHERE A.NUMERO > :AA AND A.STOK = :E "
                                 "AND COALESCE(A.CONCLUIDO, 'N') <> 'S' ORDER BY A.NUMERO");
            p.insert(QStringLiteral("AA"), m_c.ajusteAntes);
        } else if (acao == u"drenar") {
            return m_c.drenagem.isEmpty() ? 0 : m_c.drenagem.at(int(m_rng.bounded(m_c.drenagem.size())));
        } else if (acao == u"gerarAF") {
            sql = QStringLiteral("SELECT FIRST 1 SKIP %1 P.NUMERO FROM PEDIDO P WHERE P.ESTOQUE = :E AND COALESCE(P.FECHADO, 'N') = 'N' "
                                 "AND EXISTS (SELECT 1 FROM PEDIDOITEM I WHERE I.PEDIDO = P.NUMERO AND I.CODIGOMM = :P1) "
                                 "ORDER BY P.NUMERO");
            p = {{QStringLiteral("E"), m_c.farmacia}, {QStringLiteral("P1"), m_c.produtos.value(0)}};
        } else if (acao == u"converter") {
            QStringList atendimentos;
            for (qint64 a : m_c.atendimentos)
                atendimentos << QString::number(a);
            sql = QStringLiteral("SELECT FIRST 1 SKIP %1 N.A_NOTAMED FROM NOTAMED N WHERE N.CODIGOCPS IN (%2) "
                                 "AND EXISTS (SELECT 1 FROM NOTAMED2 L WHERE L.A_NOTAMED = N.A_NOTAMED AND L.NUMEROREF IS NULL) "
                                 "ORDER BY N.A_NOTAMED")
                      .arg(QStringLiteral("%1"), atendimentos.join(u','));
            p.clear();
            db = &m_leituraFatura;
        }
        Transaction tr(*db);
        Query q(tr);
        q.setSql(sql.arg(salto));
        for (auto it = p.begin(); it != p.end(); ++it)
            if (sql.contains(QStringLiteral(":") + it.key()))
                q.setParam(it.key(), it.value());
        const qint64 v = q.singleValue().toLongLong();
        tr.commit();
        return v;
    }

    // The open exits some of whose lines are on a bill already, as the screen's reminder of an
    // exit left unprinted lists them.
    QList<qint64> meioFechadas()
    {
        QSet<qint64> faturadas;
        {
            Transaction tr(m_leituraFatura);
            Query q(tr);
            q.setSql(QStringLiteral("SELECT SEQUENCIA FROM FATURASAIDA"));
            for (q.open(); !q.eof(); q.next())
                faturadas.insert(q.value(0).toLongLong());
            q.close();
            tr.commit();
        }
        QList<qint64> r;
        Transaction tr(m_leitura);
        Query q(tr);
        q.setSql(QStringLiteral("SELECT L.CODSAIDA, L.SEQUENCIA FROM SAIDA2 L JOIN SAIDA1 S ON S.CODSAIDA = L.CODSAIDA "
                                "WHERE S.CODSAIDA > :SA AND S.STOK = :E AND COALESCE(S.IMPRESSO, '') <> 'S' ORDER BY L.CODSAIDA"));
        q.setParam(QStringLiteral("SA"), m_c.saidaAntes);
        q.setParam(QStringLiteral("E"), m_c.farmacia);
        for (q.open(); !q.eof(); q.next())
            if (faturadas.contains(q.value(1).toLongLong()) && !r.contains(q.value(0).toLongLong()))
                r << q.value(0).toLongLong();
        q.close();
        tr.commit();
        return r;
    }

    bool saidaDoPedido(qint64 pedido)
    {
        TCad_Saida &s = saida();
        return s.Saida1.active() && !s.Saida1.isEmpty() && s.Saida1.fieldByName("PEDIDO").asLargeInt() == pedido
               && s.Saida1.fieldByName("IMPRESSO").isNull();
    }

    // The screen brought to the document, as the user opens it before pressing the button.
    void prepara(const QString &acao, qint64 doc)
    {
        if (acao == u"servir") {
            TCad_Saida &s = saida();
            if (!s.Saida1.active())
                s.Saida1.open();
            s.Saida1.append();
        } else if (acao == u"fechar" || acao == u"excluir") {
            saida().AbreSaida(doc);
        } else if (acao == u"devolver" || acao == u"excluirNota") {
            devolucao().MostraNota(doc);
        } else if (acao == u"receber") {
            m_transferencia = std::make_unique<TCad_Transferencia>(m_sgbd->TransZelva());
            m_transferencia->CodigoSaida = QString::number(doc);
            m_transferencia->CodigoSaidaExit();
        } else if (acao == u"ajustar" || acao == u"excluirAjuste") {
            ajuste().MostraAjuste(doc);
        } else if (acao == u"drenar") {
            TAuditConta &t = auditoria();
            t.Edit1 = QString::number(doc);
            if (!t.Edit1Exit())
                throw SilentAbort();
            t.w_Inicio = QDate::currentDate().addDays(-3);
            t.w_Fim = QDate::currentDate();
            t.DataConta = QDate::currentDate();
            t.MudaAba(TAuditConta::Aba::Drenar);
        } else if (acao == u"gerarAF") {
            cotacao().MostraCotacao(doc);
        } else if (acao == u"converter") {
            TCad_Saida &s = saida();
            s.Prescricoes.w_ProcessaClick();
            if (!s.Prescricoes.NotaMed.locate(QStringLiteral("A_NOTAMED;PARCELA"), QVariantList{doc, 1}))
                throw SilentAbort();
        }
    }

    void dispara(const QString &acao, qint64 doc)
    {
        if (acao == u"servir") {
            saida().Pedidos.DigitaPedido(QString::number(doc));
            // A request the screen would not take (a box, and nothing saved) is no exit.
            m_semEfeito = !saidaDoPedido(doc);
        }
        else if (acao == u"fechar") {
            // Closing an exit another workstation closed first prints its note again and bills
            // nothing: that workstation found nothing left to do.
            saida().ActImprimirExecute();
            m_semEfeito = !saida().FechadaNestaAcao;
        } else if (acao == u"excluir")
            saida().Excluir();
        else if (acao == u"devolver") {
            // The same for a return note: printed again, the bill not touched.
            devolucao().Fechar();
            m_semEfeito = !devolucao().FechadaNestaAcao;
        }
        else if (acao == u"excluirNota")
            devolucao().Excluir();
        else if (acao == u"excluirAjuste")
            ajuste().Excluir();
        else if (acao == u"solicitar")
            criaDocumento(QStringLiteral("pedido"), doc);
        else if (acao == u"contar")
            criaDocumento(QStringLiteral("ajuste"), 0);
        else if (acao == u"receber")
            m_transferencia->ProcessarTransferenciaClick();
        else if (acao == u"ajustar") {
            ProcessaAjuste processa(*m_dados, ajuste());
            processa.Processar();
        } else if (acao == u"drenar") {
            auditoria().BitBtn1Click();
            // Declining to bill again posts only what was never billed: a drain that finds
            // everything billed by another workstation ends with nothing posted, no winner.
            m_semEfeito = m_prompter.ultima.contains(QStringLiteral("Itens lançados:\rnenhum"));
        }
        else if (acao == u"gerarAF") {
            m_geracao->GerarPedidos();
            m_semEfeito = m_prompter.ultima == u"Nenhuma A.F. foi gerada.";
        }
        else if (acao == u"converter") {
            saida().Prescricoes.DBGridPDblClick();
            // A workstation that lost the part is told so in an information box, with nothing
            // written: a refusal, though no warning.
            m_recusado = m_prompter.ultima.startsWith(QStringLiteral("Prescrição sendo dispensada em outra estação"))
                         || m_prompter.ultima.startsWith(QStringLiteral("Já dispensado"));
        }
    }

    int m_id;
    Cenario m_c;
    QRandomGenerator m_rng;
    QTemporaryDir m_pasta;
    PrompterDaEstacao m_prompter;
    ContextoSistema m_ctx;
    std::unique_ptr<TSGBD> m_sgbd;
    std::unique_ptr<TDados> m_dados;
    Database m_leitura{QStringLiteral("leitura_zelva")};
    Database m_leituraFatura{QStringLiteral("leitura_fatura")};
    bool m_semConexao = false;
    bool m_semEfeito = false;
    int m_quantidade = 0; // (cria) the item's quantity, where it names one
    // The action told the user, in an information box, that it did nothing.
    bool m_recusado = false;
    // The screens, opened when first needed and kept open, as a user keeps them.
    std::unique_ptr<TCad_Saida> m_saida;
    std::unique_ptr<TCad_PV> m_pedidos;
    std::unique_ptr<TCad_SolDev> m_solDev;
    std::unique_ptr<TCad_Devolve> m_devolucao;
    std::unique_ptr<TCad_Ajuste> m_ajuste;
    std::unique_ptr<TCad_Pedido> m_cotacao;
    GeracaoAF *m_geracao = nullptr; // a child of m_cotacao
    std::unique_ptr<TAuditConta> m_auditoria;
    std::unique_ptr<TCad_Transferencia> m_transferencia;
};

} // namespace

int estacao(const QStringList &a)
{
    const int id = a.value(0).toInt();
    const int estoque = a.value(1).toInt();
    const Cenario c = Cenario::de(a.value(2));
    const QString modo = a.value(3);
    try {
        Estacao e(id, estoque, c);
        if (modo == u"livre")
            e.livre(a.value(4).toLongLong());
        else if (modo == u"cria")
            e.cria(a.value(4));
        else if (modo == u"corrida")
            e.corrida(a.value(4), a.value(5).toLongLong(), a.value(6).toInt());
        else
            e.abreTelas();
        return e.semConexao() ? SaidaSemConexao : 0;
    } catch (const DbError &erro) {
        std::fprintf(stderr, "workstation %d ends: %s\n", id, erro.message().toUtf8().constData());
    } catch (const std::exception &erro) {
        std::fprintf(stderr, "workstation %d ends: %s\n", id, erro.what());
    }
    return SaidaSemConexao;
}

} // namespace estresse
